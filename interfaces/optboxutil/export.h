/*
 * Exports the library's functions while OPTBOXUTIL_BUILDING is defined; otherwise the mark is
 * empty.
 */
#pragma once

#ifdef OPTBOXUTIL_BUILDING
#define OPTBOXUTIL_API __attribute__((visibility("default")))
#else
#define OPTBOXUTIL_API
#endif
