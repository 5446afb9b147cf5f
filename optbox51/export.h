#pragma once

#ifdef OPTBOX51_BUILDING
#define OPTBOX51_API __attribute__((visibility("default")))
#else
#define OPTBOX51_API
#endif
