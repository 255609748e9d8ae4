/*
 * Loads an effect file into meshes, shapes and emitter prototypes, writes it back, and makes and
 * draws live emitters from it. Layers name their shape by id; after reading, ResolveShapes turns
 * the ids into pointers, and the tests for whether a shape is used rely on those pointers. Such
 * tests go through VisitShapes, which reaches nested sub-emitters as well. The library and its
 * device may be absent, in which case buffers and textures are skipped.
 */
#include "particles/MoteParticles/CMoteFile.h"

#include "particles/MoteParticles/CMoteParticleEmitter.h"
#include "particles/MoteParticles/CMoteParticleLayer.h"
#include "particles/MoteParticles/CMoteParticleLayerPrototype.h"
#include "particles/MoteParticles/CMoteParticleLibrary.h"
#include "particles/MoteParticles/MoteFileVersions.h"

#include <cstring>
#include <functional>

namespace MoteParticles
{

namespace
{
/// The fewest bytes of a shape record and of an emitter record, to check counts against the data.
constexpr long kLeastShapeBytes = 16;
constexpr long kLeastEmitterBytes = 200;
constexpr int kTrailerBlockWords = 12;

// Goes depth first, the layer itself before its sub-emitters, whose layers may hold further
// sub-emitters in turn.
void VisitEmitter(CMoteParticleEmitterPrototype& emitter,
                  const std::function<void(CMoteParticleLayerPrototype&)>& fn)
{
    for (int i = 0; i < emitter.GetLayerCount(); ++i)
    {
        CMoteParticleLayerPrototype& layer = emitter.GetLayer(i);
        fn(layer);
        for (int j = 0; j < layer.GetSubEmitterCount(); ++j)
            VisitEmitter(layer.GetSubEmitter(j), fn);
    }
}

class CUsageVisitor : public IMoteParticleShapeVisitor
{
public:
    explicit CUsageVisitor(const CMoteParticleShape* shape) : m_pShape(shape) {}
    // Shapes are compared by address, not by id, and one hit is enough.
    void Visit(CMoteParticleShape*& shape) override { m_bUsed = m_bUsed || shape == m_pShape; }
    bool IsUsed() const { return m_bUsed; }

private:
    const CMoteParticleShape* m_pShape;
    bool m_bUsed = false;
};

class CRemoveVisitor : public IMoteParticleShapeVisitor
{
public:
    explicit CRemoveVisitor(const CMoteParticleShape* shape) : m_pShape(shape) {}
    void Visit(CMoteParticleShape*& shape) override
    {
        if (shape == m_pShape)
            shape = nullptr;
    }

private:
    const CMoteParticleShape* m_pShape;
};
} // namespace

CMoteFile::~CMoteFile()
{
    // Layers hold plain pointers to the shapes, so the emitters go before what they point to.
    m_Emitters.Clear();
    m_Shapes.Clear();
}

void CMoteFile::Reset(int signature, int version)
{
    m_Emitters.Clear();
    m_Shapes.Clear();
    m_Meshes.Clear();
    m_nSignature = signature;
    m_nVersion = version;
}

bool CMoteFile::Deserialize(Engine::CArchive& ar)
{
    ar >> m_nSignature >> m_nVersion;
    if (!m_Meshes.Deserialize(ar, m_nVersion) || !ReadShapes(ar) || !ReadEmitters(ar))
    {
        ar.SetFailed();
        return false;
    }
    // The order matters: DropUnusedShapeFrames judges use by the pointers set here, so running it
    // first could take used shapes for unused ones and destroy their frames.
    ResolveShapes();
    const bool keepAll =
        m_pLibrary && (m_pLibrary->GetFlags() & CMoteParticleLibrary::FLAG_KEEP_UNUSED_SHAPES);
    // Without a library there is no flag to ask, so unused shapes lose their frames.
    if (!keepAll)
        DropUnusedShapeFrames();
    BuildParticleMeshes();
    if (m_nVersion >= kVersionTrailerWord)
    {
        // The trailing words are read only to move past them; Serialize writes zeros in their
        // place.
        int trailer = 0;
        ar >> trailer;
    }
    if (m_nVersion >= kVersionTrailerBlock)
    {
        unsigned block[kTrailerBlockWords];
        for (unsigned& word : block)
            ar >> word;
    }
    return !ar.IsFailed();
}

bool CMoteFile::ReadShapes(Engine::CArchive& ar)
{
    int count = 0;
    ar >> count;
    if (!ar.CheckCount(count, kLeastShapeBytes) || !m_Shapes.CreateNoConstruct(count))
        return false;
    // Shapes kept outside the file open through the host's loader while they are read.
    IMoteBitmapsFileLoader* loader = m_pLibrary ? m_pLibrary->GetBitmapsFileLoader() : nullptr;
    for (int i = 0; i < count; ++i)
        if (!m_Shapes.ConstructAt(i, this, loader).Deserialize(ar, m_nVersion))
            return false;
    return true;
}

bool CMoteFile::ReadEmitters(Engine::CArchive& ar)
{
    int count = 0;
    ar >> count;
    if (!ar.CheckCount(count, kLeastEmitterBytes) || !m_Emitters.CreateNoConstruct(count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        CMoteParticleEmitterPrototype& emitter = m_Emitters.ConstructAt(i, m_pLibrary, this, nullptr);
        if (!emitter.Deserialize(ar, m_nVersion, 0))
            return false;
    }
    return true;
}

void CMoteFile::Serialize(Engine::CArchive& ar, int version) const
{
    // Writes the version asked for, not m_nVersion, and passes the same value to each part below,
    // so that header and contents agree.
    ar << m_nSignature << version;
    m_Meshes.Serialize(ar, version);
    ar << m_Shapes.GetCount();
    for (int i = 0; i < m_Shapes.GetCount(); ++i)
        m_Shapes[i].Serialize(ar, version);
    ar << m_Emitters.GetCount();
    for (int i = 0; i < m_Emitters.GetCount(); ++i)
        m_Emitters[i].Serialize(ar, version);
    if (version >= kVersionTrailerWord)
        ar << 0;
    if (version >= kVersionTrailerBlock)
        for (int i = 0; i < kTrailerBlockWords; ++i)
            ar << 0u;
}

void CMoteFile::ResolveShapes()
{
    // A layer flagged as having a shape still ends up with null when no shape carries its id.
    for (int i = 0; i < m_Emitters.GetCount(); ++i)
        VisitEmitter(m_Emitters[i], [this](CMoteParticleLayerPrototype& layer)
                     { layer.GetShapeSlot() = layer.m_bHasShape ? FindShape(layer.m_nShapeId) : nullptr; });
}

void CMoteFile::DropUnusedShapeFrames()
{
    // The shape itself stays in m_Shapes, keeping its index and id; only its frames go.
    for (int i = 0; i < GetShapeCount(); ++i)
        if (!IsShapeUsed(&m_Shapes[i]))
            m_Shapes[i].DestroyFrames();
}

void CMoteFile::BuildParticleMeshes()
{
    if (m_pLibrary && m_pLibrary->GetGraphicsDevice())
        m_Meshes.CreateVertexAndIndexBuffers(m_pLibrary->GetGraphicsDevice());
}

void CMoteFile::CreateTextures()
{
    if (!m_pLibrary || !m_pLibrary->GetGraphicsDevice())
        return;
    // Follows the same rule as Deserialize: shapes whose frames were dropped there get no
    // textures.
    const bool all = (m_pLibrary->GetFlags() & CMoteParticleLibrary::FLAG_KEEP_UNUSED_SHAPES) != 0;
    for (int i = 0; i < m_Shapes.GetCount(); ++i)
        if (all || IsShapeUsed(&m_Shapes[i]))
            m_Shapes[i].CreateTextures(*m_pLibrary->GetGraphicsDevice(), m_pLibrary->GetFlags());
    m_Meshes.GetAse().CreateTextures(m_pLibrary);
}

void CMoteFile::DestroyTextures()
{
    for (int i = 0; i < m_Shapes.GetCount(); ++i)
        m_Shapes[i].DestroyTextures();
}

void CMoteFile::InvalidateTextures()
{
    for (int i = 0; i < m_Shapes.GetCount(); ++i)
        m_Shapes[i].InvalidateTextures();
}

void CMoteFile::GetMemoryUsage(unsigned& first, unsigned& second) const
{
    first = 0;
    second = 0;
    for (int i = 0; i < m_Shapes.GetCount(); ++i)
    {
        unsigned a = 0, b = 0;
        m_Shapes[i].GetMemoryUsage(a, b);
        first += a;
        second += b;
    }
}

CMoteParticleEmitter* CMoteFile::CreateEmitter(const char* name)
{
    CMoteParticleEmitterPrototype* prototype = FindEmitter(name);
    if (!prototype)
        return nullptr;
    // The caller holds the new emitter and gives it up through RemoveEmitter, which deletes it.
    return new CMoteParticleEmitter(prototype, m_pLibrary ? m_pLibrary->GetQuadBatch() : nullptr);
}

int CMoteFile::RenderEmitters(IMoteRenderEmitterList& list)
{
    std::vector<CMoteParticleEmitter*> emitters;
    // Null entries and emitters of another class fail the cast and are passed over.
    for (int i = 0; i < list.GetCount(); ++i)
        if (CMoteParticleEmitter* emitter = dynamic_cast<CMoteParticleEmitter*>(list.GetEmitter(i)))
            emitters.push_back(emitter);
    if (emitters.empty())
        return 0;
    if (emitters.size() == 1)
        return emitters[0]->Render();
    int drawn = 0;
    // Goes layer by layer across the emitters, not emitter by emitter: 3 emitters of 2 layers need
    // at most 2 chained draws, not 6. The first emitter's layer count sets the range.
    for (int layer = 0; layer < emitters[0]->GetLayerCount(); ++layer)
        drawn += RenderChainedLayer(emitters, layer);
    return drawn;
}

// Joins the particle lists of one layer across the emitters into a single list, lets the first
// non-empty layer draw it, then takes the links apart again. The particles of the other emitters
// are thus drawn by that first layer's Render, not by their own.
int CMoteFile::RenderChainedLayer(const std::vector<CMoteParticleEmitter*>& emitters, int index)
{
    std::vector<CMoteParticleLayer*> lists;
    // Empty layers are left out, since the linking below dereferences both ends of each list.
    for (CMoteParticleEmitter* emitter : emitters)
        // A caller's emitter of another file emitter may have fewer layers; it adds nothing here.
        if (index < emitter->GetLayerCount() && emitter->GetLayer(index).GetFirst())
            lists.push_back(&emitter->GetLayer(index));
    if (lists.empty())
        return 0;
    for (size_t i = 1; i < lists.size(); ++i)
    {
        lists[i - 1]->GetLast()->next = lists[i]->GetFirst();
        lists[i]->GetFirst()->prev = lists[i - 1]->GetLast();
    }
    CMoteParticleLayer& drawer = *lists.front();
    // Saved because SetListLinks is about to move the drawer's last item to the end of the whole
    // chain.
    CMoteParticleLayer::CParticleListItem* ownLast = drawer.GetLast();
    drawer.SetListLinks(drawer.GetFirst(), lists.back()->GetLast());
    const int drawn = drawer.Render();
    // Must precede the unlinking: lists[0] is the drawer, and its GetLast() has to give its own
    // last item again, or the link from there to the second list would stay.
    drawer.SetListLinks(drawer.GetFirst(), ownLast);
    for (size_t i = 1; i < lists.size(); ++i)
    {
        lists[i - 1]->GetLast()->next = nullptr;
        lists[i]->GetFirst()->prev = nullptr;
    }
    return drawn;
}

void CMoteFile::RemoveEmitter(CMoteParticleEmitter* emitter)
{
    delete emitter;
}

CMoteParticleEmitterPrototype* CMoteFile::FindEmitter(const char* name)
{
    if (!name)
        return nullptr;
    const size_t length = std::strlen(name);
    for (int i = 0; i < m_Emitters.GetCount(); ++i)
    {
        const Engine::CString& candidate = m_Emitters[i].GetNameText();
        // Lengths are compared first, so "Fire" does not match "Fire2" and memcmp stays within the
        // candidate. With duplicate names the earliest emitter wins.
        if (static_cast<size_t>(candidate.GetLength()) == length &&
            std::memcmp(candidate.c_str(), name, length) == 0)
            return &m_Emitters[i];
    }
    return nullptr;
}

CMoteParticleShape* CMoteFile::FindShape(int id)
{
    for (int i = 0; i < m_Shapes.GetCount(); ++i)
        if (m_Shapes[i].mId == id)
            return &m_Shapes[i];
    return nullptr;
}

bool CMoteFile::IsShapeUsed(const CMoteParticleShape* shape)
{
    CUsageVisitor visitor(shape);
    VisitShapes(visitor);
    return visitor.IsUsed();
}

void CMoteFile::RemoveShape(const CMoteParticleShape* shape)
{
    // Clears only the layers' pointers to the shape; the shape itself stays in m_Shapes.
    CRemoveVisitor visitor(shape);
    VisitShapes(visitor);
}

void CMoteFile::VisitShapes(IMoteParticleShapeVisitor& visitor)
{
    // Slots without a shape are visited too, so a visitor must accept null.
    for (int i = 0; i < m_Emitters.GetCount(); ++i)
        VisitEmitter(m_Emitters[i],
                     [&visitor](CMoteParticleLayerPrototype& layer) { visitor.Visit(layer.GetShapeSlot()); });
}

} // namespace MoteParticles
