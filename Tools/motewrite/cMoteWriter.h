#pragma once
// Builds a particle-effect file from a short text description.
//
// One statement per line; "#" starts a comment. Numbers use "." whatever the locale.
//   version V                      file version (default 0x28000, the newest)
//   shape ID NAME [rate F] [loop N] [pingpong] [reverse] [random]
//   frame IMAGE WIDTH HEIGHT       a frame of the last shape; IMAGE is relative to the description
//   emitter NAME                   a new file emitter
//   layer NAME                     a new layer of the current emitter
//   sub NAME ... end               a sub-emitter of the current layer, up to its "end"
//   PARAM T:V [T:V ...] [smooth]   a keyed parameter of the current layer (or emitter, before its
//                                  first layer), e.g. "life 0:50 100:20"
//   FIELD VALUES...                a plain field, e.g. "tint 1 0.5 0 1", "additive 0", or in a
//                                  layer "shape-id 7" for the shape it draws

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace MoteParticles
{
class CMoteParticleEmitterPrototype;
class CMoteParticleLayerPrototype;
} // namespace MoteParticles

class cMoteWriter
{
public:
    static constexpr int kNewestVersion = 0x28000;
    static constexpr int kSignature = 0x45544F4D; ///< "MOTE"; readers do not examine it.

    cMoteWriter();
    ~cMoteWriter();

    /// Reads a description; false with `error` naming the line when it is wrong.
    bool parse(const std::string& text, const std::filesystem::path& baseFolder, std::string& error);
    /// The effect file's bytes.
    std::vector<unsigned char> bytes() const;

private:
    struct sLine
    {
        int number;
        std::vector<std::string> words;
    };
    struct sShape;
    struct sNode; ///< An emitter or a layer with its field lines and children.

    bool parseLine(const sLine& line, std::string& error);
    bool parseShape(const std::vector<std::string>& words, std::string& error);
    bool parseFrame(const std::vector<std::string>& words, std::string& error);
    bool buildEmitter(const sNode& node, MoteParticles::CMoteParticleEmitterPrototype& emitter,
                      std::string& error);
    bool buildLayer(const sNode& node, MoteParticles::CMoteParticleLayerPrototype& layer, std::string& error);
    static bool applyEmitterField(MoteParticles::CMoteParticleEmitterPrototype& e,
                                  const std::vector<std::string>& words, std::string& error);
    static bool applyLayerField(MoteParticles::CMoteParticleLayerPrototype& l,
                                const std::vector<std::string>& words, std::string& error);

    int mVersion = kNewestVersion;
    std::filesystem::path mBase;
    std::vector<std::unique_ptr<sShape>> mShapes;
    std::vector<std::unique_ptr<sNode>> mEmitters;
    std::vector<sNode*> mOpen; ///< The emitter being described, innermost last.
    std::vector<std::unique_ptr<MoteParticles::CMoteParticleEmitterPrototype>> mBuilt;
};
