#pragma once
// The one guard of every exported call: no exception ever leaves a library
// into its host. A call that meets one ends as that call's failure.

#include <exception>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

// What ended a guarded call, for the call's own report.
struct ExportFailure {
    bool outOfMemory = false;
    std::string_view what;  // "out of memory", the exception's text, or "unknown error"
};

namespace detail {

// Called inside a handler: tells report what is being handled.
template <class Report> auto reportFailure(Report &report) -> decltype(report(ExportFailure{}))
{
    try {
        throw;
    } catch (const std::bad_alloc &) {
        return report(ExportFailure{true, "out of memory"});
    } catch (const std::exception &e) {
        return report(ExportFailure{false, e.what()});
    } catch (...) {
        return report(ExportFailure{false, "unknown error"});
    }
}

}  // namespace detail

// Runs body and gives its result. When body throws, report (when given)
// is told what ended it and gives the call's result; a report that throws
// in turn, or none, gives failure.
template <class Body, class Report, class Result = std::invoke_result_t<Body &>>
Result guardExport(std::type_identity_t<Result> failure, Body &&body, Report &&report) noexcept
{
    try {
        return body();
    } catch (...) {
        try {
            return detail::reportFailure(report);
        } catch (...) {
            return failure;
        }
    }
}

template <class Body, class Result = std::invoke_result_t<Body &>>
Result guardExport(std::type_identity_t<Result> failure, Body &&body) noexcept
{
    return guardExport(failure, std::forward<Body>(body), [&](const ExportFailure &) { return failure; });
}

// For a call without a result: report (when given) is told, and that is all.
template <class Body, class Report> void guardVoidExport(Body &&body, Report &&report) noexcept
{
    try {
        body();
    } catch (...) {
        try {
            detail::reportFailure(report);
        } catch (...) {
        }
    }
}

template <class Body> void guardVoidExport(Body &&body) noexcept
{
    guardVoidExport(std::forward<Body>(body), [](const ExportFailure &) {});
}

}  // namespace platform
