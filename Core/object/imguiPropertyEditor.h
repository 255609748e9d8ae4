#pragma once

namespace Tovk
{

class cObject;

/// The hook for an in-game property editor. None is built into the game: it shows nothing and
/// reports that nothing was edited.
bool imguiPropertyEditor(cObject* object);

} // namespace Tovk
