#pragma once

class QNetworkAccessManager;

// The program's one network access manager, made on first use and owned by the application object. A
// request through it outlives the view that started it.
//
// Thread contract: main thread.
QNetworkAccessManager &sharedNetwork();
