/*
 * Keeps the label vocabularies as sets inside functions and hands them out by reference. The pet
 * and animal sets are unions, so a label added to the dogs or cats also reaches the pets, and one
 * added to the birds reaches the animals. A union calls the functions it builds on, which creates
 * their sets first, whichever function a caller asks for first.
 */
#include "model/GenreRecognition.h"

namespace GenreRecognition {

const QSet<QString> &dogLabels()
{
    // Breeds stand beside "dog" because a lookup doesn't fall back from a breed to its species:
    // without "pug" here, a photo labelled only "pug" wouldn't count as a dog.
    static const QSet<QString> labels = { "dog", "puppy", "beagle", "bulldog", "french_bulldog", "sheepdog",
        "irish_wolfhound", "chihuahua", "poodle", "labrador_retriever", "golden_retriever", "german_shepherd",
        "border_collie", "pomeranian", "siberian_husky", "pug", "shih_tzu", "welsh_corgi", "corgi",
        "dachshund", "malamute", "terrier", "shiba_inu", "schnauzer", "rottweiler", "dalmatian" };
    return labels;
}

const QSet<QString> &catLabels()
{
    static const QSet<QString> labels
        = { "cat", "adult_cat", "kitten", "tabby_cat", "persian_cat", "siamese_cat" };
    return labels;
}

const QSet<QString> &petLabels()
{
    // The union is a new set, and the dog and cat sets stay as they are. "goldfish" is found here
    // but not among the animals, while "fish" and "clownfish" are found only there.
    static const QSet<QString> labels = dogLabels() | catLabels() | QSet<QString> { "goldfish" };
    return labels;
}

const QSet<QString> &birdLabels()
{
    // Singular and plural are different labels to an exact lookup, so "bird" and "birds" both need
    // an entry.
    static const QSet<QString> labels = { "bird", "birds", "hummingbird", "eagle", "owl", "hawk", "falcon",
        "parrot", "duck", "goose", "swan", "heron", "egret", "crane", "sparrow", "robin", "kingfisher",
        "woodpecker", "seagull", "gull", "pelican", "flamingo", "pigeon", "dove", "crow", "raven", "magpie",
        "swallow", "finch", "jay", "cardinal", "peacock", "ostrich", "penguin", "stork", "waterfowl",
        "songbird", "raptor", "toucan", "macaw", "cockatoo", "canary", "bluebird", "albatross", "osprey",
        "vulture", "kestrel", "kite", "sandpiper", "plover", "cormorant", "ibis", "pheasant", "quail", "lark",
        "wren", "thrush", "starling" };
    return labels;
}

const QSet<QString> &animalLabels()
{
    // Neither "dog" nor "cat" is in this set, so a test for any creature has to ask `petLabels` as
    // well.
    static const QSet<QString> labels = birdLabels()
        | QSet<QString> { "animal", "mammal", "insect", "caterpillar", "butterfly", "dragonfly", "bee",
              "reptile", "amphibian", "horse", "cow", "sheep", "goat", "rabbit", "hamster", "squirrel",
              "monkey", "panda", "koala", "fish", "clownfish", "lionfish", "angelfish", "bear", "elephant",
              "lion", "tiger", "leopard", "deer", "fox", "zebra", "giraffe", "coyote_wolf", "wolf", "shark",
              "whale", "dolphin", "jellyfish", "turtle", "frog", "lizard", "snake" };
    return labels;
}

const QSet<QString> &flowerLabels()
{
    // Flowers aren't merged into the plants: "rose" is found here and not in `plantLabels`, so a
    // caller who wants both asks both.
    static const QSet<QString> labels
        = { "flower", "blossom", "cornflower", "dandelion", "orchid", "rose", "sunflower", "petunia" };
    return labels;
}

const QSet<QString> &plantLabels()
{
    static const QSet<QString> labels = { "plant", "decorative_plant", "cactus", "foliage", "ferns", "moss" };
    return labels;
}

const QSet<QString> &merchandiseLabels()
{
    // Each label is found only in the form listed: "shoes" in the plural, "sneaker" in the
    // singular, "cardboard_box" with its underscore.
    static const QSet<QString> labels = { "jewelry", "bottle", "shoes", "sneaker", "purse", "backpack",
        "cardboard_box", "cosmetic_tool", "headphones", "watch" };
    return labels;
}

} // namespace GenreRecognition
