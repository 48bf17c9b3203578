// Included by every private header of the host's part module, so that a host
// module that does not use part (host/CMakeLists.txt) fails to compile when it
// includes one. Code outside the host sees every module.
#pragma once

#if defined(KXHOST_MODULE) && !defined(KXHOST_SEES_part)
#error "host layering: this module does not use the part module (host/CMakeLists.txt); a lower module reaches a higher one through a registration"
#endif
