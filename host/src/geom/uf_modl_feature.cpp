// Features: what each modelling call made, and dropping or undoing them.
#include <algorithm>

#include "geom.hpp"
#include "lists.hpp"
#include "modelling.hpp"
#include "uf_modl.h"
#include "uf_object_types.h"

using namespace kx;
using namespace kx::geom;

namespace {

// Tells what a feature made, and deletes features by putting back the bodies saved in them.
// Queries about one feature start from a checked lookup of its payload; those for faces and edges
// then keep only the recorded tags that still exist. Deletion checks the whole list first, then
// takes the features newest first, restoring the saved bodies and rebuilding surviving later
// features from their recipes, and undoes everything if a step fails. Dropping parameters erases
// only the feature objects and leaves the bodies alone.
const FeaturePayload& feature_of(tag_t t) {
  const Object& o = object_of(t);
  const FeaturePayload* f = o.as<FeaturePayload>();
  if (o.type != UF_feature_type || !f) fail(UF_err_wrong_object_type, "not a feature");
  return *f;
}

// Features of a body in creation (tag) order.
std::vector<tag_t> features_of(tag_t body) {
  std::vector<tag_t> out;
  Session& s = session();
  Part* p = s.owner_of(body);
  if (!p) return out;
  for (tag_t t : s.describers_of(*p, body))
    if (s.get(t).type == UF_feature_type) out.push_back(t);
  return out;
}

// Keeps the order given. With 11, 12 and 13 recorded and 12 since erased, the result is 11 and 13.
std::vector<tag_t> live(const std::vector<tag_t>& tags, tag_t body) {
  std::vector<tag_t> out;
  for (tag_t t : tags) {
    const Object* o = session().find(t);
    if (o && o->parent == body) out.push_back(t);
  }
  return out;
}

void erase_body(tag_t body) {
  Session& s = session();
  const BodyPayload& b = body_payload(body);
  // Copied, so that the loop does not walk the payload's own vectors while the session erases.
  std::vector<tag_t> subs = b.faces();
  subs.insert(subs.end(), b.edges().begin(), b.edges().end());
  for (tag_t t : subs) s.erase(t);
  s.erase(body);
}

void drop_features(const std::vector<tag_t>& bodies) {
  std::vector<tag_t> feats;
  for (tag_t b : bodies) {
    auto f = features_of(b);
    feats.insert(feats.end(), f.begin(), f.end());
  }
  for (tag_t f : feats) session().erase(f);
}

}  // namespace

int UF_MODL_ask_feat_body(tag_t feature, tag_t* body) {
  return gapi("UF_MODL_ask_feat_body", [&] {
    if (!body) fail(UF_err_bad_parameter_number_2);
    const FeaturePayload& f = feature_of(feature);
    // The payload holds only a tag, which can outlive the body it names.
    if (!session().find(f.body)) fail(UF_err_object_deleted, "the feature's body is gone");
    *body = f.body;
  });
}

int UF_MODL_ask_feat_faces(tag_t feature, uf_list_p_t* faces) {
  return gapi("UF_MODL_ask_feat_faces", [&] {
    if (!faces) fail(UF_err_bad_parameter_number_2);
    const FeaturePayload& f = feature_of(feature);
    // With the body gone there are no indices to sort by, so the sort below is skipped.
    std::vector<tag_t> alive = live(f.faces, f.body);
    // In body order.
    if (session().find(f.body)) {
      const BodyPayload& b = body_payload(f.body);
      std::sort(alive.begin(), alive.end(), [&](tag_t x, tag_t y) { return b.face_index(x) < b.face_index(y); });
    }
    *faces = make_list(alive);
  });
}

int UF_MODL_ask_feat_edges(tag_t feature, uf_list_p_t* edges) {
  return gapi("UF_MODL_ask_feat_edges", [&] {
    if (!edges) fail(UF_err_bad_parameter_number_2);
    const FeaturePayload& f = feature_of(feature);
    std::vector<tag_t> alive = live(f.edges, f.body);
    if (session().find(f.body)) {
      const BodyPayload& b = body_payload(f.body);
      std::sort(alive.begin(), alive.end(), [&](tag_t x, tag_t y) { return b.edge_index(x) < b.edge_index(y); });
    }
    *edges = make_list(alive);
  });
}

int UF_MODL_ask_body_feats(tag_t body, uf_list_p_t* features) {
  return gapi("UF_MODL_ask_body_feats", [&] {
    if (!features) fail(UF_err_bad_parameter_number_2);
    // Called for its check alone: features_of answers an ownerless tag with an empty list, not an
    // error.
    body_payload(body);
    *features = make_list(features_of(body));
  });
}

int UF_MODL_ask_feat_name(tag_t feature, char** name) {
  return gapi("UF_MODL_ask_feat_name", [&] {
    if (!name) fail(UF_err_bad_parameter_number_2);
    const FeaturePayload& f = feature_of(feature);
    *name = host_strdup(f.name + "(" + std::to_string(feature) + ")");
  });
}

namespace {

// The body goes back to what it was before the feature; the feature goes.
void take_away(tag_t t) {
  Session& s = session();
  // Holding the payload keeps its saved objects alive after the feature itself is erased; the part
  // too must be looked up before that.
  auto fp = std::static_pointer_cast<const FeaturePayload>(s.get(t).payload);
  Part& part = *s.owner_of(t);
  if (s.find(fp->body)) {
    // Features made by later steps on this body go with it.
    if (fp->made_body) drop_features({fp->body});
    erase_body(fp->body);
  }
  for (auto& o : fp->before) {
    if (s.find(o->tag)) s.erase(o->tag);
    s.add(part, *o);
  }
  // When the feature made the body, drop_features may already have erased it.
  if (s.find(t)) s.erase(t);
}

// The later features made again, in order, from their recipes.
void make_again(const std::vector<tag_t>& later) {
  Session& s = session();
  for (tag_t g : later) {
    auto gp = std::static_pointer_cast<const FeaturePayload>(s.get(g).payload);
    Outcome out = offset_outcome(gp->recipe_faces, gp->recipe_offsets);
    if (out.inputs.at(0) != gp->body) fail(UF_err_not_supported, "a later feature's faces moved to another body");
    Part& part = part_of(gp->body);
    // Must come before apply, which changes the body.
    auto before = snapshot(out.inputs);
    Applied a = apply(part, out);
    auto np = std::make_shared<FeaturePayload>(*gp);
    np->faces = a.new_faces;
    np->edges = a.new_edges;
    // The old snapshot still shows the body with the removed feature in it; kept, it would bring
    // that feature's shape back when this one is deleted.
    np->before = std::move(before);
    np->has_before = true;
    s.set_payload(g, np);
  }
}

}  // namespace

int UF_MODL_delete_feature(uf_list_p_t features) {
  return gapi("UF_MODL_delete_feature", [&] {
    std::vector<tag_t> feats = list_tags(features);
    // Check them all before anything goes; the latest go first.
    std::sort(feats.begin(), feats.end(), std::greater<tag_t>());
    // A feature listed twice would otherwise be taken away twice.
    feats.erase(std::unique(feats.begin(), feats.end()), feats.end());
    std::vector<std::vector<tag_t>> later(feats.size());
    for (size_t i = 0; i < feats.size(); ++i) {
      tag_t t = feats[i];
      const FeaturePayload& f = feature_of(t);
      if (f.made_body) continue;
      if (!f.has_before) fail(UF_err_not_supported, "this feature's earlier body is not known (part reopened)");
      // Creation order matters here, as make_again replays the list as it stands.
      for (tag_t g : features_of(f.body)) {
        // Of features 10, 20, 30 and 40, deleting 20 and 30 gives 40 as the later one for both, so
        // it is rebuilt twice.
        if (g <= t || std::find(feats.begin(), feats.end(), g) != feats.end()) continue;
        // A later feature stays: it is made again after this one goes,
        // which only offsets and replacements know how to do.
        if (feature_of(g).recipe_faces.empty())
          fail(UF_err_not_supported, "only a body's latest features, or those followed by offsets, can go");
        later[i].push_back(g);
      }
    }
    // All or nothing: a hidden mark puts the part back when a step fails.
    Session& s = session();
    s.set_mark(false, "");
    size_t mark = s.marks.size() - 1;
    try {
      // Newest first: the feature that made the body takes all others on it along, so going
      // earlier it would erase those still waiting their turn.
      for (size_t i = 0; i < feats.size(); ++i) {
        take_away(feats[i]);
        make_again(later[i]);
      }
    } catch (...) {
      // The mark has to last until the undo is done; the error then goes on to the caller.
      s.undo_to(mark);
      s.delete_mark(mark);
      throw;
    }
    s.delete_mark(mark);
  });
}

int UF_MODL_delete_body_parms(uf_list_p_t bodies) {
  return gapi("UF_MODL_delete_body_parms", [&] {
    std::vector<tag_t> b = list_tags(bodies);
    // One wrong tag stops the call before any feature is dropped.
    for (tag_t t : b) body_payload(t);
    drop_features(b);
  });
}

int UF_MODL_delete_object_parms(uf_list_p_t objects) {
  return gapi("UF_MODL_delete_object_parms", [&] {
    std::vector<tag_t> bodies;
    // A face, edge or feature stands for its whole body, so naming one face drops all the features
    // of that body.
    for (tag_t t : list_tags(objects)) {
      const Object& o = object_of(t);
      if (is_body(o)) bodies.push_back(t);
      else if (o.type == UF_feature_type) bodies.push_back(feature_of(t).body);
      else if (is_face(o) || is_edge(o)) bodies.push_back(o.parent);
      // Curves, points and planes have no parameters to drop.
    }
    drop_features(bodies);
  });
}
