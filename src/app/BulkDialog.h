#pragma once

#include "app/EditCommands.h"
#include "chrome/DialogComponent.h"
#include "chrome/HeadedContainer.h"
#include "views/BulkEditor.h"

#include <memory>

// The bulk edits' dialog over the whole window: the channel of a group of
// controls, or their numbering, each made by the Edit commands as one step.
class BulkDialog
{
public:
    explicit BulkDialog(EditCommands& edits);

    // Shows it, above everything else, ready for a new edit.
    void show();

    BulkEditor* editor() { return bulk.get(); }
    DialogComponent* component() { return dialog.get(); }

private:
    std::unique_ptr<BulkEditor> bulk;
    std::unique_ptr<HeadedContainer> frame;
    std::unique_ptr<DialogComponent> dialog;

    JUCE_DECLARE_NON_COPYABLE(BulkDialog)
};
