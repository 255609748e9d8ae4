#pragma once

namespace Tovk
{

class cWidget;

/// Who moves the keyboard and controller focus between widgets; installed in the GUI manager by the
/// game's focus cursor.
class cGuiFocusHandler
{
public:
    virtual ~cGuiFocusHandler() = default;

    /// The widget and flag that cWidget::focus passed on.
    virtual void setFocusedWidget(cWidget* widget, bool flag) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool getEnabled() = 0;
};

} // namespace Tovk
