/*
 * Keeps the list of characters, the model of the current one and the weapon attached to it, and
 * reads and writes the list with its side file of segment ids. Load fills the list but loads no
 * model; Select makes an entry current and loads its model, which Animate and the tag and weapon
 * methods then work on. The manager owns both the entries and the model, while current only points
 * into the list. Deleting an entry therefore leaves the model loaded, and loading another model
 * discards the weapon names and tag names of the last one.
 */
#include "character_viewer/MD3Mgr.h"

#include "TQLIB/foundation/tqFile.h"
#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/view/tqCamera.h"
#include "TQLIB/view/tqTexture.h"
#include "character_viewer/ListFields.h"
#include "platform/FileSystem.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <strings.h>

namespace {

// Skins and weapon skins: linear filtering, repeating wrap, no mipmaps.
int LoadSkinTexture(const char* name) { return gTextures.Load(name, GL_LINEAR, 1, 0); }

} // namespace

MD3Mgr::MD3Mgr(tqCamera* camera) : loadTexture(LoadSkinTexture), camera(camera) {}

MD3Mgr::~MD3Mgr() { Clear(); }

void MD3Mgr::Clear()
{
    for (int i = 0; i < heads.num; ++i)
        delete heads.element[i];
    heads.Clear();
    current = nullptr;
    DropModel();
}

// The tag names and weapon names describe this model, so they are reset with it. currentTag is
// left alone; LoadCurrent sets it to 0 itself.
void MD3Mgr::DropModel()
{
    delete model;
    model = nullptr;
    tagNames.Clear();
    weaponModel = "";
    weaponSkin = "";
}

// The new entry becomes current so that the caller can fill it through that pointer, as Load does.
// The loaded model does not change.
void MD3Mgr::AddHead()
{
    MDHead* head = new MDHead;
    heads.Add(head);
    current = head;
}

// An index outside the list clears current but keeps the loaded model. For a valid index the entry
// is returned even when its model fails to load; status holds that result.
MDHead* MD3Mgr::Select(int i)
{
    if (i < 0 || i >= heads.num) {
        current = nullptr;
        return nullptr;
    }
    current = heads.element[i];
    current->selected = nullptr;
    status = LoadCurrent();
    return current;
}

int8_t MD3Mgr::LoadCurrent()
{
    if (!current)
        return kNoCurrent;
    // The file is opened before the old model is dropped: a missing file keeps the previous model
    // on view, while one that cannot be read leaves none.
    std::unique_ptr<tqFile> file(OpenFileOnPath(current->modelFile.c_str()));
    if (!file)
        return kFileNotFound;
    DropModel();
    currentTag = 0;

    MD3Model* fresh = new MD3Model;
    if (!fresh->Read(file->buffer, file->size)) {
        delete fresh;
        return kReadFailed;
    }
    model = fresh;
    model->SetSkin("U_Body", loadTexture ? loadTexture(current->skinFile.c_str()) : 0);
    // MD3 models stand on z; the view's up is y.
    model->matrix.RotateX(-1.5707964f);
    // The midpoint of the bounds. The model's z has been turned to the view's y, so center.z sets
    // the height of the camera target: bounds from -24 to 40 in z put it at 8.
    center = (model->boundsMax + model->boundsMin) * 0.5f;
    if (camera) {
        camera->target.y = center.z;
        camera->Update();
    }
    file.reset();
    // A model without frames has no tag records, so no tag names.
    if (model->numFrames > 0 && model->numTags > 0) {
        tagNames.SetNum(static_cast<int>(model->numTags));
        // The names are taken from the tag records of frame 0, which is why a model without frames
        // has to be kept out.
        for (uint32_t q = 0; q < model->numTags; ++q)
            tagNames.element[q] = model->tags[0][q].name;
    }
    return kLoaded;
}

// With no segment selected the whole model advances by dt; otherwise the segment's animation picks
// the frame. After DeleteCurrent nothing moves, although the model is still there.
void MD3Mgr::Animate(float dt)
{
    if (!model || !current)
        return;
    if (!current->selected) {
        model->Advance(dt);
        return;
    }
    model->SetFrame(current->animation.Update(dt, 1));
}

void MD3Mgr::DeleteCurrent()
{
    if (!current)
        return;
    // Taken off the list before it is deleted, so that Clear cannot delete the entry a second
    // time.
    heads.Remove(current);
    delete current;
    current = nullptr;
}

MD3Model* MD3Mgr::AttachedModel() const
{
    // The cast lets one comparison cover both ends: a currentTag of -1 becomes 4294967295 and
    // fails the test.
    if (!model || static_cast<uint32_t>(currentTag) >= model->numTags)
        return nullptr;
    return model->attached[currentTag];
}

MD3Mesh* MD3Mgr::AttachedSurface() const
{
    MD3Model* attached = AttachedModel();
    if (!attached || attached->numSurfaces == 0)
        return nullptr;
    // The first surface stands for the whole attached model; SetWeaponSkin takes from it the name
    // to put the texture on.
    return &attached->surfaces[0];
}

const char* MD3Mgr::CurrentTagName() const
{
    if (currentTag < 0 || currentTag >= tagNames.num)
        return "";
    return tagNames.element[currentTag];
}

// Goes back to the first tag after the last: 0, 1, 2, 0 with three tags. Without tags it stays at
// 0.
void MD3Mgr::NextTag()
{
    ++currentTag;
    if (currentTag >= tagNames.num)
        currentTag = 0;
}

MD3Mgr::AttachResult MD3Mgr::AttachWeapon(const char* bareName)
{
    if (!model || tagNames.num == 0)
        return AttachResult::NoTag;
    std::unique_ptr<tqFile> file(OpenFileOnPath(bareName));
    if (!file)
        return AttachResult::FileNotFound;
    if (!model->Attach(CurrentTagName(), file->buffer, file->size))
        return AttachResult::ReadFailed;
    // Recorded only once the model is attached, so a failed attempt leaves the earlier weapon name
    // in place.
    weaponModel = bareName;
    return AttachResult::Attached;
}

void MD3Mgr::SetWeaponSkin(const char* bareName, int texture)
{
    if (MD3Mesh* surface = AttachedSurface())
        model->SetSkin(surface->name, texture);
    weaponSkin = bareName;
}

// Character list files.

std::string SideFileName(const char* path)
{
    // Only the part after the last slash or backslash counts as the file name. "lists/heroes.txt"
    // gives "lists/heroes.NID", "lists/abc" gives "lists/abcNID", and a null path or "lists/"
    // gives an empty string.
    std::string side = path ? path : "";
    const size_t folderEnd = side.find_last_of("/\\");
    const size_t nameLength =
        folderEnd == std::string::npos ? side.size() : side.size() - folderEnd - 1;
    if (nameLength == 0)
        return std::string();
    // A file name of three characters or fewer is kept whole: overwriting it would name the
    // side file after the folder, or give every such list of a folder the one side file "NID".
    if (nameLength > 3)
        side.resize(side.size() - 3);
    return side + "NID";
}

// Refuses a path whose side file would be the list itself, letter case aside, since SaveIds would
// then overwrite the list: "heroes.nid" gives "heroes.NID". A null path yields an empty side name
// and never reaches strcasecmp.
bool IsRefusedListName(const char* path)
{
    const std::string side = SideFileName(path);
    return side.empty() || strcasecmp(side.c_str(), path) == 0;
}

// The old list and model go first, even when the new file cannot be read. Without a side file the
// characters are still loaded, and their segment ids are left as they are.
void MD3Mgr::Load(const char* path)
{
    Clear();
    tqFile list;
    if (list.Load(path)) {
        char* cursor = list.cursor;
        while (char* line = NextLine(&cursor)) {
            if (line[0] == '/' && line[1] == '/')
                continue;
            AddHead();
            char* p = line;
            current->id = NextField(&p);
            current->name = NextField(&p);
            current->modelFile = NextField(&p);
            current->skinFile = NextField(&p);
            // A segment takes four fields, so a count of 1000 on a line with 100 fields left
            // becomes 25, and a negative count becomes 0.
            const int32_t count = ReadDecimal(NextField(&p));
            // The line holds at most this many segments; a larger count is not trusted.
            current->SetSegmentCount(std::clamp(count, 0, CountFieldsLeft(p) / 4));
            current->ReadSegments(p);
        }
    }
    const std::string sideName = SideFileName(path);
    tqFile side;
    if (sideName.empty() || !side.Load(sideName.c_str()))
        return;
    // One flag per character, shared by all the side lines, so that no character takes a second
    // line.
    std::vector<bool> given(static_cast<size_t>(heads.num), false);
    char* cursor = side.cursor;
    while (char* line = NextLine(&cursor))
        ApplyIdLine(line, given);
}

void MD3Mgr::ApplyIdLine(char* line, std::vector<bool>& given)
{
    char* p = line;
    const TQSTR id(NextField(&p));
    // Characters of equal ids (blank ones, or ids told apart by letter case only) take
    // their lines in list order.
    MDHead* head = nullptr;
    for (int i = 0; i < heads.num && !head; ++i)
        if (!given[static_cast<size_t>(i)] && heads.element[i]->id == id) {
            head = heads.element[i];
            given[static_cast<size_t>(i)] = true;
        }
    if (!head)
        return;
    // Ids beyond the character's own segments are ignored, and a negative count sets none. If the
    // line ends early, NextField returns "" and the remaining ids become 0.
    const int32_t count = std::min(ReadDecimal(NextField(&p)), head->segments.num);
    for (int32_t i = 0; i < count; ++i)
        head->segments.element[i].id = ReadDecimal(NextField(&p));
}

MD3Mgr::SaveResult MD3Mgr::Save(const char* path)
{
    if (heads.num == 0)
        return SaveResult::NothingToSave;
    // Tested before anything is written, so a refused name leaves the files on disk as they were.
    if (IsRefusedListName(path))
        return SaveResult::NameRefused;
    std::string text;
    for (int i = 0; i < heads.num; ++i) {
        const MDHead& h = *heads.element[i];
        WriteTextField(h.id, text);
        WriteTextField(h.name, text);
        WriteTextField(h.modelFile, text);
        WriteTextField(h.skinFile, text);
        WriteIntField(h.segmentCount, text);
        for (int s = 0; s < h.segments.num; ++s) {
            const MDFrameSeg& seg = h.segments.element[s];
            WriteIntField(seg.start, text);
            WriteIntField(seg.end, text);
            WriteIntField(seg.loopStart, text);
            WriteIntField(seg.loopEnd, text);
        }
        text += "\r\n";
    }
    // The side file follows only a list that was written whole. A failed write is the last
    // call made, so that errno still tells its reason.
    if (!WriteFileReplacing(path, text.data(), text.size()))
        return SaveResult::WriteFailed;
    return SaveIds(path) ? SaveResult::Saved : SaveResult::SideFileFailed;
}

// Writes the characters in the same order as Save does. ApplyIdLine relies on that order to give
// characters with equal ids their own lines back.
bool MD3Mgr::SaveIds(const char* path)
{
    const std::string sideName = SideFileName(path);
    if (sideName.empty())
        return false;
    std::string text;
    for (int i = 0; i < heads.num; ++i) {
        const MDHead& h = *heads.element[i];
        WriteTextField(h.id, text);
        WriteIntField(h.segments.num, text);
        for (int s = 0; s < h.segments.num; ++s)
            WriteIntField(h.segments.element[s].id, text);
        text += "\r\n";
    }
    return WriteFileReplacing(sideName.c_str(), text.data(), text.size());
}
