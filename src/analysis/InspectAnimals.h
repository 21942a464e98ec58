#pragma once

#include "model/AnimalSubject.h"
#include "model/Topic.h"
#include "platform/vision/VisionProvider.h"

#include <QImage>
#include <QList>
#include <QString>

#include <set>

namespace Intake {

// The kind given to salient subjects of a photo with these topics: "bird", "dog", "cat", "wildlife"
// or "animal", the first that the topics name.
QString defaultAnimalKind(const std::set<Topic> &topics);

// The recognised animals (confidence 0.45 or more) and, when none was recognised or the default kind
// is "bird" or "wildlife", up to three salient subjects that overlap none of them; sorted by detail,
// then by box area, both from high to low. A failed request adds nothing.
QList<AnimalSubject> findAnimals(
    const QImage &image, const QString &defaultKind, const VisionProvider &vision);

// The topics an animal of this kind adds ("dog": dog and pet; "cat": cat and pet; "bird": bird and
// wildlife; other kinds none).
QList<Topic> animalKindTopics(const QString &kind);

} // namespace Intake
