/*
 * Exports the marked classes and functions from the library while PLATFORM_QT_BUILDING is defined;
 * elsewhere the macro is empty.
 */
#pragma once

#ifdef PLATFORM_QT_BUILDING
#define PLATFORM_QT_API __attribute__((visibility("default")))
#else
#define PLATFORM_QT_API
#endif
