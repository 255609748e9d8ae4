#pragma once

#include "Core/object/shared_ptr.h"
#include "Core/state/IBaseState.h"

namespace Tovk
{

class cButton;
class cDockLayout;
class cGraphVisualizer;
class cWidget;

/// A debugging state that shows the frame profiler's recent frames: a graph of the frames and, for
/// the frame picked in it, a list of the nodes with their time and count. Pressing a node shows it
/// alone in the graph; pressing it again shows all nodes.
class cGSProfileScreen : public IBaseState
{
public:
    static constexpr int kListTag = 101;
    static constexpr int kGraphTag = 102;
    static constexpr int kFirstNodeTag = 103; ///< Node n's button has tag 103 + n.
    static constexpr float kInactiveScale = 0.75f;
    static constexpr const char* kFont = "fonts/rpgfont.fixfnt";

    ~cGSProfileScreen() override;

    void onEnter(const char* previous, const char* parameter) override;
    void update(float dt) override;
    void onExit(const char* next) override;
    void onOverride(const char* next) override;
    void onResume(const char* previous) override;

    cDockLayout* getPanel() const { return mPanel.get(); }

private:
    void fillGraph();
    void showAllNodes();
    void rebuildList();
    void onFrame(float dt);
    void onNodePressed(cButton* button);
    void onClosePressed(cButton* button);

    shared_ptr<cDockLayout> mPanel;
    cGraphVisualizer* mGraph = nullptr; ///< Held by the panel.
    cWidget* mList = nullptr;           ///< Held by the panel.
    int mSoloNode = -1;                 ///< The node shown alone; -1 shows all.
    unsigned mListFrame = ~0u;          ///< The graph frame the list was built for.
};

} // namespace Tovk
