-- The picture library database as a new installation starts with it: copied
-- into the user's "db" folder when no database is there yet. Rows get the
-- implicit rowid, which is the picture and collection id. Times are local
-- "yyyy-MM-dd hh:mm:ss" text; a NULL shoot time reads as "no date".

CREATE TABLE materials (
    file_name TEXT DEFAULT '',
    file_dir TEXT DEFAULT '',
    type INTEGER DEFAULT 1,
    pixel_width INTEGER DEFAULT 0,
    pixel_height INTEGER DEFAULT 0,
    device_serial TEXT DEFAULT '',
    color INTEGER DEFAULT 1,
    material_flag INTEGER DEFAULT 0,
    is_reference INTEGER DEFAULT 1,
    annotation_flag INTEGER DEFAULT 4,
    shoot_time TEXT,
    create_time TEXT DEFAULT (datetime('now', 'localtime')),
    modify_time TEXT DEFAULT (datetime('now', 'localtime'))
);

-- The largest picture id the library ever gave: the id of a deleted picture
-- is never given to another one. Databases of earlier programs get it with
-- their first new picture.
CREATE TABLE material_id_mark (
    largest_given INTEGER
);

CREATE TABLE collections (
    name TEXT,
    type INTEGER DEFAULT 5,
    create_time TEXT DEFAULT (datetime('now', 'localtime')),
    modify_time TEXT DEFAULT (datetime('now', 'localtime')),
    color INTEGER DEFAULT 0
);

CREATE TABLE collection_materials (
    collections_rowid INTEGER,
    materials_rowid INTEGER
);
CREATE INDEX collection_materials_by_collection ON collection_materials (collections_rowid);
CREATE INDEX collection_materials_by_material ON collection_materials (materials_rowid);

CREATE TABLE material_extend_data (
    materials_rowid INTEGER,
    rule_name TEXT,
    rule_color INTEGER,
    alarm_type INTEGER,
    alarm_upper_threshold INTEGER,
    alarm_lower_threshold INTEGER
);
CREATE INDEX material_extend_data_by_material ON material_extend_data (materials_rowid);

CREATE TABLE version_upgrade (
    database_version_num TEXT,
    software_version_num TEXT,
    upgrade_state TEXT
);
INSERT INTO version_upgrade (database_version_num, software_version_num, upgrade_state)
    VALUES ('1.1', '1.1.1', 'finished');
