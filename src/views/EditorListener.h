#pragma once

// Told which control the user picked on the panel view; the id is the control's id
// within its group and the index of its settings record in the model.
class EditorListener
{
public:
    virtual ~EditorListener() = default;

    virtual void on_select_analog(int id) = 0;
    virtual void on_select_digital(int id) = 0;
};
