/*
 * Discards the previous parse's values before reading new text into the same allocator.
 */
#include "Core/files/JsonDoc.h"

int JsonDoc::parse(char* text)
{
    mAllocator.deallocate();
    mRoot = JsonValue();
    mError = jsonParse(text, &mErrorPos, &mRoot, mAllocator);
    return mError;
}
