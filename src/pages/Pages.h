#pragma once

class MainView;

// Registers the page of every route with the view's work area.
void installPages(MainView &view);
