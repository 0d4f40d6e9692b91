// The process-wide engine lock: constant-initialised, so it stands (not
// initialised) before any constructor of the library runs.
#include "letlock.h"

CriticalLock EngineLock;
