// Included by every private header of the host's dex module, so that a host
// module that does not use dex (host/CMakeLists.txt) fails to compile when it
// includes one. Code outside the host sees every module.
#pragma once

#if defined(KXHOST_MODULE) && !defined(KXHOST_SEES_dex)
#error "host layering: this module does not use the dex module (host/CMakeLists.txt); a lower module reaches a higher one through a registration"
#endif
