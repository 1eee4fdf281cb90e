#pragma once

// True once a window takes the keys and, when a modal window is open, it is the topmost one:
// the moment a user's next key goes where it is meant. The screenshots' key player and the
// tests' key driver both press a key only then.
bool screenSettled();
