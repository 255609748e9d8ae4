// The director's queue of input records.
#include "Core/shell/Director.h"

#include "Core/shell/KeyMap.h"

#include <algorithm>
#include <cstring>

namespace shell
{

namespace
{
constexpr int kKeypadBack = 1;
} // namespace

void Director::appendEvent(const Event& event)
{
    mEvents.push_back(event);
}

bool Director::getEvent(Event& event)
{
    // An empty queue leaves the caller's record untouched.
    if (mFirstEvent >= mEvents.size())
        return false;
    event = mEvents[mFirstEvent++];
    if (mFirstEvent == mEvents.size())
    {
        // Array and read position must be reset together, or the next record appended would lie
        // before the read position.
        mEvents.clear();
        mFirstEvent = 0;
    }
    return true;
}

void Director::dispatchKeypadMSG(int type)
{
    if (type != kKeypadBack)
        return;
    Event event(eEventType::KeyDown);
    event.setInt(0, eEngineKey::Back);
    appendEvent(event);
}

// Cuts by bytes, not characters, so a character of several bytes can straddle two records. The
// count is stored behind the text because the last record may be part full: 11 bytes become
// records of 8 and 3. A length of zero or less appends nothing.
void Director::dispatchInsertText(const char* text, int length)
{
    if (!text)
        return;
    for (int start = 0; start < length; start += Event::kTextBytes)
    {
        const int count = std::min(Event::kTextBytes, length - start);
        Event event(eEventType::Text);
        std::memcpy(event.payload, text + start, static_cast<size_t>(count));
        event.setInt(Event::kTextBytes, count);
        appendEvent(event);
    }
}

void Director::dispatchDeleteBackward()
{
    appendEvent(Event(eEventType::DeleteBackward));
}

void Director::dispatchKeyboardWillShow()
{
    appendEvent(Event(eEventType::KeyboardWillShow));
}

void Director::dispatchKeyboardWillHide()
{
    appendEvent(Event(eEventType::KeyboardWillHide));
}

} // namespace shell
