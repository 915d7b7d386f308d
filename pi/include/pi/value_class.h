#pragma once

/// Gives a class of the data model a virtual destructor and keeps the compiler's construction, copying and moving.
/// The destructor alone would turn every move into a copy.
// NOLINTBEGIN(bugprone-macro-parentheses): the argument is a class name
#define PI_VALUE_CLASS(Class)                 \
    Class() = default;                        \
    Class(const Class&) = default;            \
    Class(Class&&) = default;                 \
    Class& operator=(const Class&) = default; \
    Class& operator=(Class&&) = default;      \
    virtual ~Class() = default
// NOLINTEND(bugprone-macro-parentheses)
