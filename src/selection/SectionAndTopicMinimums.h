#pragma once

#include "selection/EngineState.h"

// The photographer's minimums per section of a wedding day and per topic. After the moment minimums,
// each pass counts what already covers a section or topic and chooses further candidates through
// `choose`, under the delivery limit, until the minimum is met, the candidates run out or the limit is
// reached. Each photo chosen here carries its reason in `protectionReasons`: "指定环节保底 · " or
// "指定主题保底 · " and the section's or topic's name. A minimum of 0 or less asks for nothing; a section
// or topic that cannot be filled stays short without a word.
//
// Thread contract: works only on the state it is given.
namespace Selection {

// Weddings only, sections in their order of the day: the delivered photos showing one of the section's
// moments count first; then the section's moment lists, joined and in candidate order, are walked.
void fillSectionMinimums(EngineState &state);

// Every type, the topics in the order of the type's themes (a topic outside them is never served): the
// chosen photos and the readable manual keeps count first; then in cycles, each cycle giving each topic
// still short at most one more photo, its candidates walked in candidate order from where the topic's
// last search stopped. A photo counts for every topic it carries.
void fillTopicMinimums(EngineState &state);

} // namespace Selection
