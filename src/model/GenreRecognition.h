#pragma once

#include <QSet>
#include <QString>

// The scene classifier's identifiers that the genre recognition reads as animals, pets, birds,
// flowers, plants and merchandise. Identifiers are compared exactly: callers lower-case and normalise a label
// before asking.
//
// Thread contract: each set is built once on first use (thread-safe static initialisation) and only
// read afterwards; the references stay valid for the life of the process.
namespace GenreRecognition {

const QSet<QString> &dogLabels();
const QSet<QString> &catLabels();
// The dog labels, the cat labels and "goldfish".
const QSet<QString> &petLabels();
const QSet<QString> &birdLabels();
// The bird labels and the labels of other animals, pets excepted.
const QSet<QString> &animalLabels();
const QSet<QString> &flowerLabels();
const QSet<QString> &plantLabels();
// Goods that a product shot shows: jewellery, bottles, shoes, bags, boxes, cosmetics, headphones, watches.
const QSet<QString> &merchandiseLabels();

} // namespace GenreRecognition
