#pragma once

#include "Core/files/JsonAllocator.h"
#include "Core/files/JsonValue.h"

/// One parse of the stack-based JSON reader, with its allocator and its error.
class JsonDoc
{
public:
    /// Parses zero-terminated text in place; the text must outlive the values. Returns the error number.
    int parse(char* text);

    const JsonValue& root() const { return mRoot; }
    int error() const { return mError; }
    /// Where the parse stopped; the offending character after an error.
    char* errorPos() const { return mErrorPos; }

private:
    JsonAllocator mAllocator;
    JsonValue mRoot;
    int mError = eJsonError::Ok;
    char* mErrorPos = nullptr;
};
