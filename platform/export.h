/*
 * Gives a marked declaration default symbol visibility while PLATFORM_BUILDING is defined, and
 * nothing otherwise.
 */
#pragma once

#ifdef PLATFORM_BUILDING
#define PLATFORM_API __attribute__((visibility("default")))
#else
#define PLATFORM_API
#endif
