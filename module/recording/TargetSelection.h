// Choosing the target vessel: by the name typed into the host's input box, or by the empty text,
// which takes the vessel that has the focus.
#pragma once

// Makes `text` the target: empty selects the focus vessel (or, when its name does not fit the
// field, the focus itself, whichever vessel has it), otherwise the vessel of that exact name.
// False, with nothing changed, when no vessel has that name or the name does not fit. Uses only
// the module-wide state, so the input box may call it after its display has gone.
bool SelectTargetByText(const char* text);

// The input box's callback: applies the typed name. `userData` is the display that opened the box;
// it is not touched, since the host may have destroyed that display while the box was open.
bool TargetInputCallback(void* id, char* text, void* userData);
