#pragma once

#include <LinearMath/btVector3.h>

namespace Tovk
{
class cRenderNode;
}

/// A node of the vehicle's model that follows one wheel (a suspension arm, a hub), with its place in
/// the model when the vehicle was made.
class cWheelBone
{
public:
    cWheelBone(Tovk::cRenderNode* node, const btVector3& offset) : mNode(node), mOffset(offset) {}

    Tovk::cRenderNode* mNode = nullptr; ///< Not owned; null when the model has no matching node.
    btVector3 mOffset;
};
