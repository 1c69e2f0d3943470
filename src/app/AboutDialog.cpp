#include "app/AboutDialog.h"

AboutDialog::AboutDialog(EditorSession& editor_session, const ConnectionPrompt& prompt)
    : session(editor_session)
    , connection(prompt)
    , about_box(std::make_unique<AboutComponent>(static_cast<AboutComponentListener*>(this)))
    , dialog(std::make_unique<DialogComponent>(about_box.get()))
{
}

void AboutDialog::show()
{
    about_box->setFirmware(connection.in_demo() ? session.link().version() + " (built-in emulator)"
                                                : session.link().version());
    dialog->setVisible(true);
}
