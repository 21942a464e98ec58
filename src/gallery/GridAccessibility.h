#pragma once

// Makes the review grid's painted headers, header menu buttons and cards children of the grid for
// assistive technology: each named (a header by its texts, a menu button by its title, a card by the
// photo's display name), a card with its selected state, a header with its identifier as its user text
// ("capture-scene-3", "burst-group-2": Qt has no identifier role here). Only the created ones are listed,
// as the grid creates them. Installed once, before the first grid is asked about.
void installGridAccessibility();
