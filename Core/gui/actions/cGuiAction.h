#pragma once

#include "Core/object/cSmartPtrBase.h"
#include "Core/object/weak_ptr.h"

namespace Tovk
{

class cWidget;

/// A step of GUI animation run on a widget: started once, then stepped every frame until it reports
/// that it has finished. Held by the widget's action list and by the composite that contains it.
class cGuiAction : public cSmartPtrBase
{
public:
    cGuiAction() = default;
    ~cGuiAction() override = default;

    /// Advances the action by `dt` seconds; true once it has finished.
    virtual bool step(float dt) = 0;
    virtual void start() {}

    int getTag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }
    cWidget* getTarget() const { return mTarget.get(); }
    void setTarget(cWidget* target);

private:
    int mTag = 0;
    weak_ptr<cWidget> mTarget; ///< Set by the widget or by the containing composite before start().
};

} // namespace Tovk
