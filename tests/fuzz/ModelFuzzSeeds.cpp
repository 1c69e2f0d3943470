// Writes the file reader fuzzer's seeds into a directory: written configurations,
// every form of one the reader accepts, and every kind of document it refuses.
//
//     model_fuzz_seeds DIRECTORY

#include "ModelDocuments.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: model_fuzz_seeds DIRECTORY\n";
        return 2;
    }
    using namespace model_documents;
    Model changed(nullptr);
    change_everything(changed);
    const auto valid = changed.write();

    std::vector<Named> seeds{{"a new model", Model(nullptr).write()}};
    for (const auto& group :
         {reordered_documents(valid), hand_edited_documents(valid), damaged_documents(), hostile_documents()})
        seeds.insert(seeds.end(), group.begin(), group.end());

    // Runs of processing instructions as long as the fuzzer's inputs may be
    // (-max_len where it runs): between the records of a new model's document,
    // with text after them, and alone in an element.
    constexpr int MAX_INPUT_BYTES = 16384;
    const auto plain = Model(nullptr).write();
    const auto run = instruction_run(plain, (MAX_INPUT_BYTES - (int)plain.getNumBytesAsUTF8()) / 4 - 2);
    seeds.push_back({"a long run of instructions", run.reads});
    seeds.push_back({"text after a long run of instructions", run.refused});
    seeds.push_back(
        {"a run of instructions filling an input", "<a>" + repeated("<?\?>", MAX_INPUT_BYTES / 4 - 2) + "x"});

    // The fuzzer reads no more than this of an input: the deep and the oversized
    // documents are cut to it, and stay deep.
    constexpr int MAX_SEED_BYTES = 65536;
    const juce::File directory(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    if (!directory.createDirectory())
    {
        std::cerr << "cannot make " << directory.getFullPathName() << "\n";
        return 1;
    }
    int index = 0;
    for (const auto& seed : seeds)
    {
        const auto bytes = seed.text.toRawUTF8();
        const auto size = juce::jmin((int)seed.text.getNumBytesAsUTF8(), MAX_SEED_BYTES);
        const auto file = directory.getChildFile("seed-" + juce::String(index++).paddedLeft('0', 3));
        if (!file.replaceWithData(bytes, (size_t)size))
        {
            std::cerr << "cannot write " << file.getFullPathName() << " (" << seed.what << ")\n";
            return 1;
        }
    }
    std::cout << "wrote " << index << " seeds into " << directory.getFullPathName() << "\n";
    return 0;
}
