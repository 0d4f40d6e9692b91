// Icon ids of the engine library (res/icons.rc). Plain defines: the resource
// compiler reads this file too.
#pragma once

// The engine's icon: the main window's class and small icon, the tray
// icon and the About box; 16, 32 and 48 pixels.
#define IDI_BRISEL 130
