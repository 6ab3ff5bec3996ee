// The player's seven windows, created in the order the program's entry creates them: the main
// window first (its creation work touches none of the others), then settings, station editor,
// update notice, about box, search and QR. Every box of the player is captioned with its name,
// whatever track the title shows.
#pragma once

void CreatePlayerForms();
