#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's application commands. The menus, their key presses and the action
// buttons all invoke them through the one command manager; the main component
// performs them.
constexpr juce::CommandID OPEN_COMMAND = 0x10000;
constexpr juce::CommandID SAVE_COMMAND = 0x10001;
constexpr juce::CommandID SAVE_AS_COMMAND = 0x10002;
constexpr juce::CommandID QUIT_COMMAND = 0x10003;
constexpr juce::CommandID DISCONNECT_COMMAND = 0x2001;
constexpr juce::CommandID SAVE_DEVICE_COMMAND = 0x2002;
constexpr juce::CommandID RESTORE_DEVICE_COMMAND = 0x2003;
constexpr juce::CommandID FACTORY_COMMAND = 0x2004;
constexpr juce::CommandID ABOUT_COMMAND = 0x2005;
constexpr juce::CommandID SEND_DEVICE_COMMAND = 0x2006;
constexpr juce::CommandID DEMO_COMMAND = 0x2007;
constexpr juce::CommandID CONNECT_COMMAND = 0x2008;
constexpr juce::CommandID PLAY_DEMO_COMMAND = 0x2009;
constexpr juce::CommandID UNDO_COMMAND = 0x3001;
constexpr juce::CommandID REDO_COMMAND = 0x3002;
constexpr juce::CommandID COPY_SETTINGS_COMMAND = 0x3003;
constexpr juce::CommandID PASTE_SETTINGS_COMMAND = 0x3004;
constexpr juce::CommandID BULK_EDIT_COMMAND = 0x3005;
constexpr juce::CommandID FOLLOW_COMMAND = 0x3006;
constexpr juce::CommandID SHOW_NAMES_COMMAND = 0x3007;

// The program's one command manager, made on first use (thread-safely) and kept
// until the framework shuts down.
juce::ApplicationCommandManager* get_command_manager();
