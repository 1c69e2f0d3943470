#include "app/BulkDialog.h"

BulkDialog::BulkDialog(EditCommands& edits)
    : bulk(std::make_unique<BulkEditor>())
    , frame(std::make_unique<HeadedContainer>("BULK EDIT", bulk.get(), false, true))
    , dialog(std::make_unique<DialogComponent>(frame.get()))
{
    bulk->on_channel = [&edits](ControlGroup group, int channel) { edits.set_group_channel(group, channel); };
    bulk->on_number = [&edits](ControlGroup group, int first, int step)
    { edits.number_group(group, first, step); };
    bulk->on_close = [this] { dialog->setVisible(false); };
}

void BulkDialog::show()
{
    dialog->setVisible(true);
    dialog->toFront(false);
    bulk->start();
}
