// Included by every private header of the host's csys module, so that a host
// module that does not use csys (host/CMakeLists.txt) fails to compile when it
// includes one. Code outside the host sees every module.
#pragma once

#if defined(KXHOST_MODULE) && !defined(KXHOST_SEES_csys)
#error "host layering: this module does not use the csys module (host/CMakeLists.txt); a lower module reaches a higher one through a registration"
#endif
