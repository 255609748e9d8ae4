#pragma once

#include "Core/gui/resources/cImage.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cButton.h"

/// The button of every screen of the game: the toolkit's button with the game's picture and font, a
/// picture of the matching controller button while a controller is connected, and a flash where a
/// touch lands on it.
class cButtonNormal : public Tovk::cButton
{
    TOVK_OBJECT(cButtonNormal, Tovk::cButton)

public:
    static constexpr const char* kDefaultImage = "images/Button_200.png";
    static constexpr const char* kDefaultFont = "fonts/font_luckiest.fnt";
    static constexpr const char* kControllerImage = "images/controller_buttons.png";
    static constexpr const char* kPointerImage = "images/pointer.png";
    static constexpr long long kControllerIconTag = 1;
    static constexpr float kControllerCheckSeconds = 0.5f;
    static constexpr float kPointerFadeSeconds = 0.3f;
    /// Controllers of this type have pictures of their own, four tiles further on.
    static constexpr int kAlternateControllerType = 1;

    /// No picture and the global font.
    cButtonNormal();
    /// The game's standard picture and font.
    explicit cButtonNormal(const Tovk::cLocalizedString& text);
    cButtonNormal(Tovk::cImage* image, const Tovk::cLocalizedString& text);
    cButtonNormal(const char* image, const Tovk::cLocalizedString& text);
    cButtonNormal(const char* image, const Tovk::cLocalizedString& text, const char* font);
    ~cButtonNormal() override;

    static void registerClass();

    /// Flashes the pointer on a touch that lands on the button, then handles the event as any button.
    bool handleEvent(Tovk::sGuiEvent& event) override;

    /// Shows or hides the controller picture of the shortcut button; runs every half second.
    void checkController(float dt);

    /// The picture's tile of a controller shortcut button, -1 for a button without a picture.
    static int controllerTile(int controllerButton);

private:
    void startControllerCheck();
    void flashPointer();
};
