#pragma once

#include "Core/gui/actions/cGuiAction.h"
#include "Core/object/shared_ptr.h"

#include <vector>

namespace Tovk
{

/// Actions run side by side; finished once all of them are.
class cGuiActionGroup : public cGuiAction
{
public:
    struct sActionInfo
    {
        bool finished = false;
        shared_ptr<cGuiAction> action;
    };

    void addAction(cGuiAction* action);

    /// Starts every child. Children that finished in an earlier run stay finished.
    void start() override;
    bool step(float dt) override;

    const std::vector<sActionInfo>& getActions() const { return mActions; }

private:
    std::vector<sActionInfo> mActions;
};

} // namespace Tovk
