// Resource ids of the launcher brisel.exe.
#pragma once

#define IDI_LAUNCHER 131
// "Can't load vis_brisel.dll (and brisel.dll) library..." in three languages.
#define IDS_LOAD_ERROR 101
