#pragma once

/// A full-screen menu panel, beside its widget base: the panel host asks it where back leads, tells it
/// before it leaves through back, and asks it to go when it is replaced or the host closes.
class IPanel
{
public:
    virtual ~IPanel() = default;

    /// The panel that back leads to; "" (or null) for none.
    virtual const char* getOnBackPanelName() { return ""; }
    /// Called before the host leaves the panel through back.
    virtual void onBackAction() {}
    /// The panel takes itself out of the GUI tree.
    virtual void onRemove() {}
};
