/* Assemblies: components (instances of other part files placed in a parent
   part), part occurrences (a component as it occurs below a root part) and
   their children, adding a part to an assembly.

   A component is an object of its parent part (type UF_component_type): it
   names the child part's file and its placement, and is saved in the parent's
   part file and undone by undo like any object. The child part is loaded
   when the component is added or its parent is opened; a child whose file
   cannot be read leaves the component in place with no part behind it.
   Parts loaded that way count as partially loaded (UF_PART_is_loaded 2)
   until they are opened themselves.

   Occurrences are tags of the session, not objects of a part: they stand for
   a path of components from a root part and live as long as that path. */
#ifndef KX_UF_ASSEM_H
#define KX_UF_ASSEM_H

#include "uf_defs.h"
#include "uf_part.h"

#define UF_component_type 63
#define UF_component_subtype 0

/* Texts of a component: the instance (component) name and reference set name. */
#define UF_ASSEM_NAME_BUFSIZE 31

/* The root occurrence of the part: NULL_TAG when the part is not loaded or
   holds no component (a part that is not an assembly). */
KX_HOST_API tag_t UF_ASSEM_ask_root_part_occ(tag_t part);

/* The child occurrences of a part occurrence, one per component of its part,
   in the order the components were added; *children is host memory (UF_free)
   or NULL for none. Answers the count; 0 for an occurrence whose part is not
   loaded or a tag that is not an occurrence. */
KX_HOST_API int UF_ASSEM_ask_part_occ_children(tag_t part_occ, tag_t **children);

/* The occurrences of a component below a part occurrence (NULL_TAG: the root
   occurrence of the display part), parents before children; *part_occs is
   host memory or NULL. Answers the count (0 when there is none). */
KX_HOST_API int UF_ASSEM_ask_part_occs_of_inst(tag_t parent_part_occ, tag_t instance, tag_t **part_occs);

/* The part an occurrence stands for: its component's part, the root part for
   a root occurrence, NULL_TAG when that part is not loaded. */
KX_HOST_API tag_t UF_ASSEM_ask_prototype_of_occ(tag_t part_occ);
/* The component of a child occurrence; NULL_TAG for a root occurrence. */
KX_HOST_API tag_t UF_ASSEM_ask_inst_of_part_occ(tag_t part_occ);
/* 1 when the tag is a live part occurrence or object occurrence. */
KX_HOST_API logical UF_ASSEM_is_occurrence(tag_t object);

/* Object occurrences: an object of a component part (a body, a face, ...) as
   one part occurrence places it. The host shows a component's objects in
   its own part and coordinates; an object occurrence names which placement
   of them is meant. UF_ASSEM_ask_prototype_of_occ answers the object.

   The occurrences of an object of a component part below the display part's
   root, one per part occurrence of the object's part in the order of
   UF_ASSEM_ask_part_occs_of_inst; *occs is host memory (UF_free) or NULL.
   Answers the count: 0 for an object of the display part itself, of a part
   that is not placed in it, or for a tag that is no object. An occurrence
   keeps its tag while its path and its object last. */
KX_HOST_API int UF_ASSEM_ask_occs_of_entity(tag_t object, tag_t **occs);
/* The part occurrence an object occurrence belongs to; NULL_TAG for any
   other tag. */
KX_HOST_API tag_t UF_ASSEM_ask_part_occurrence(tag_t occurrence);

/* The work occurrence: the part occurrence whose part is the work part, so
   that what a command makes goes into a component's own part (in that
   part's coordinates; the occurrence's transform places it). Setting it
   makes the occurrence's part the work part; it is refused for a tag that
   is no live part occurrence or whose part is not loaded. A root occurrence
   makes its root part the work part. */
KX_HOST_API int UF_ASSEM_set_work_occurrence(tag_t part_occ);
/* The work occurrence last set, while its part is still the work part and
   the occurrence lives; NULL_TAG after UF_ASSEM_set_work_part, a change of
   display part or when the work part was never set through an occurrence. */
KX_HOST_API tag_t UF_ASSEM_ask_work_occurrence(void);

/* The part that holds the component, and the loaded part it places
   (NULL_TAG when that part is not loaded). */
KX_HOST_API tag_t UF_ASSEM_ask_parent_of_instance(tag_t instance);
KX_HOST_API tag_t UF_ASSEM_ask_child_of_instance(tag_t instance);
/* The components of a part in the order they were added: the first after
   `instance` (NULL_TAG: from the start), NULL_TAG past the last. */
KX_HOST_API tag_t UF_ASSEM_cycle_inst_of_part(tag_t part, tag_t instance);

/* The data of a component (a component object or a part occurrence): the
   child part's file name, the reference set name ("" for the whole part), the
   instance name, and its placement: origin, the axes as rows (X, Y, Z) and
   the 4 x 4 transform (rotation in the upper 3 x 3, by columns as the axes,
   translation in the last column). An occurrence answers its placement in
   its root part; a component, in its parent. Any output may be NULL. */
KX_HOST_API int UF_ASSEM_ask_component_data(tag_t component, char part_name[MAX_FSPEC_SIZE + 1],
                                            char refset_name[UF_ASSEM_NAME_BUFSIZE],
                                            char instance_name[UF_ASSEM_NAME_BUFSIZE], double origin[3],
                                            double csys_matrix[9], double transform[4][4]);

/* Adds the part file as a component of the parent part, at the origin with
   the X and Y axes of csys_matrix (six values; made orthonormal; refused when
   they are parallel), on the layer (-1 or 0: the parent's work layer). The
   child part is the loaded part of that name, else it is read from its file
   (partially loaded). Refused, with nothing added, when the file cannot be
   read (error_status names it) or when the child is the parent or one of its
   assemblies. refset_name and instance_name may be NULL (whole part; the
   file name without folder and extension, in capitals). */
KX_HOST_API int UF_ASSEM_add_part_to_assembly(tag_t parent_part, const char *part_name, const char *refset_name,
                                              const char *instance_name, double origin[3], double csys_matrix[6],
                                              int layer, tag_t *instance, UF_PART_load_status_t *error_status);

/* Deletes the component from its parent part (the child part stays loaded). */
KX_HOST_API int UF_ASSEM_remove_instance(tag_t instance);

#endif
