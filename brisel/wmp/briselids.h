// Identifiers of the effects object's COM class, its type library and its
// dual interface IBrisel, with the interface itself: all from the header
// widl writes from brisellib.idl (CLSID_Brisel, LIBID_BRISELLib,
// IID_IBrisel; the GUIDs are defined in the library brisel_wmp_ids).
#pragma once

#include <windows.h>
#include <ole2.h>

#include "brisellib.h"
