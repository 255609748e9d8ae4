#pragma once
// What the portal and mission-spot tests share: taps on the world's panels as a finger gives them,
// and the texts a panel shows.

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cWidget.h"
#include "Support/GameplayWorldRig.h"

#include <string>
#include <vector>

namespace paneltest
{

inline Tovk::sGuiEvent touch(int type, Tovk::sGuiVec2 at)
{
    Tovk::sGuiEvent event;
    event.type = type;
    event.setInt(0, 0);
    event.setFloat(1, at.x);
    event.setFloat(2, at.y);
    event.setInt(3, Tovk::sGuiEvent::kFingerSource);
    return event;
}

/// The window point (y from the top) of the widget's centre.
inline Tovk::sGuiVec2 centreOf(Tovk::cWidget* widget)
{
    const Tovk::sGuiVec2 size = widget->getContentSize();
    const Tovk::sGuiVec2 gui = widget->convertToWorldSpace({size.x / 2.0f, size.y / 2.0f});
    return {gui.x, float(testsupport::GameplayWorldRig::kWindowHeight) - gui.y};
}

/// `count` taps on the widget's centre within one frame, then that frame.
inline void tap(testsupport::GameplayWorldRig& rig, Tovk::cWidget* widget, int count = 1)
{
    const Tovk::sGuiVec2 at = centreOf(widget);
    for (int i = 0; i < count; ++i)
    {
        Tovk::sGuiEvent down = touch(Tovk::eGuiEventType::TouchBegin, at);
        Tovk::sGuiEvent up = touch(Tovk::eGuiEventType::TouchEnd, at);
        Tovk::cGuiManager::mSingleton->pushEvent(down);
        Tovk::cGuiManager::mSingleton->pushEvent(up);
    }
    rig.step();
}

inline std::string textOf(const Tovk::cWidget* widget)
{
    if (auto* label = dynamic_cast<const Tovk::cLabel*>(widget))
        return label->getText();
    if (auto* multi = dynamic_cast<const Tovk::cMultiLabel*>(widget))
        return multi->getLocalizedText();
    if (auto* button = dynamic_cast<const Tovk::cButton*>(widget))
        return button->getLocalizedText();
    return "";
}

/// The first widget under `root` (itself included) that shows `text`; null when none does.
inline Tovk::cWidget* findText(Tovk::cWidget* root, const std::string& text)
{
    if (!root)
        return nullptr;
    if (textOf(root) == text)
        return root;
    for (const auto& child : root->getChildren())
        if (Tovk::cWidget* found = findText(child.widget.get(), text))
            return found;
    return nullptr;
}

/// The HUD's children with this tag.
inline int countTagged(Tovk::cWidget* root, long long tag)
{
    int count = 0;
    if (root)
        for (const auto& child : root->getChildren())
            if (child.widget && child.widget->getTag() == tag)
                ++count;
    return count;
}

} // namespace paneltest
