// Writes the web page's fixed texts, each by its name, as the JavaScript object that the
// page's script starts with: the texts that the review, the table to study and the drill
// show around the values that the quiz's module gives. Built to run under node as the site
// is made: velkorin_texts OUT-FILE.

#include <cstdio>

#include "drill.h"
#include "review.h"
#include "study_table.h"

namespace {

// The line above the transcript once its oldest questions are no longer shown.
constexpr char kOlderDropped[] = "Starsie otazky uz nie su zobrazene.";

struct Named {
  const char* name;
  const char* text;
};

constexpr Named kTexts[] = {
    {"older", kOlderDropped},
    {"reviewHeading", kReviewHeading},
    {"reviewCode", kReviewCodeColumn},
    {"reviewMeaning", kReviewMeaningColumn},
    {"reviewAsked", kReviewAskedColumn},
    {"reviewWrong", kReviewWrongColumn},
    {"reviewChosen", kReviewChosenColumn},
    {"reviewNoOption", kReviewNoOption},
    {"reviewChosenTimes", kReviewChosenTimes},
    {"reviewAlwaysRight", kReviewAlwaysRight},
    {"reviewNote", kReviewNote},
    {"drillStart", kDrillStart},
    {"drillLabel", kDrillLabel},
    {"studyOpen", kStudyOpen},
    {"studyHeading", kStudyHeading},
    {"studyCode", kStudyCodeColumn},
    {"studyQuestion", kStudyQuestionColumn},
    {"studyReply", kStudyReplyColumn},
    {"studyBack", kStudyBack},
};

}  // namespace

int main(int argc, char** argv) {
  std::FILE* const out = argc == 2 ? std::fopen(argv[1], "w") : nullptr;
  if (out == nullptr) {
    std::fputs("usage: velkorin_texts OUT-FILE\n", stderr);
    return 2;
  }
  // The texts are plain ASCII without quotes or backslashes, so each is a string as it is.
  std::fputs("var velkorinTexts = {", out);
  const char* between = "";
  for (const Named& named : kTexts) {
    std::fprintf(out, "%s%s: \"%s\"", between, named.name, named.text);
    between = ", ";
  }
  std::fputs("};\n", out);
  return std::fclose(out) == 0 ? 0 : 1;
}
