// SPDX-License-Identifier: MIT
#pragma once

// The numbers of the program's dialog templates (resources/Dialogs.rc) and of their controls;
// shared by the resource script and the code.

#define IDD_INPUT_BOX 200
#define IDD_CONFIRMATION 201
#define IDD_MESSAGE_BOX 202

// The text a dialog shows: the message, the input box's prompt, the confirmation's question. The
// number is the one the system's message boxes give theirs.
#define IDC_DIALOG_TEXT 0xFFFF
// The input box's field.
#define IDC_INPUT_FIELD 210
// The icon of the message box and of the confirmation; the number the system's message boxes give theirs.
#define IDC_DIALOG_ICON 20
