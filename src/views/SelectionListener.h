#pragma once

class SelectionBox;

// Told by a SelectionBox of a new choice and of the Return key; one listener may
// serve several boxes and tells them apart by their component names.
class SelectionListener
{
public:
    virtual ~SelectionListener() = default;
    virtual void on_selection(const SelectionBox& box, int index) = 0;
    virtual void on_return(const SelectionBox& box) = 0;
};
