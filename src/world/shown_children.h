#pragma once
// A stock shown as things standing about: the first `count` children of a parent (in their
// order) are shown, the rest hidden, so a yard's stacks or a pen's animals follow a number.
namespace furrow {

class Transform;

// Shows the first `count` children of `parent` and hides the others; a child already as it
// should be is left alone. Returns how many are shown.
int ShowFirstChildren(Transform& parent, int count);

}  // namespace furrow
