/* The schema of the first data version: master tables (stages, areas, characters, talks, items,
   messages) and the player's progress tables. Every reader selects all columns and reads them by
   position, so the column order below is part of the format. Texts are never NULL. The unique keys of
   the progress tables make "insert or ignore" repeatable. Rows of the master lists are read in table
   order, so those tables keep their row ids and are indexed only on the columns the readers filter by.
   Block comments only: line breaks become spaces before a script runs. */

create table stage (
    stage_id integer primary key,
    width integer not null,
    height integer not null,
    start_x integer not null,
    start_y integer not null,
    step_count integer not null,
    perfect_count integer not null
);

create table stage_square (
    stage_id integer not null,
    x integer not null,
    y integer not null,
    square_type integer not null,
    param text not null default ''
);
create index stage_square_stage on stage_square (stage_id);

create table stage_barricade (
    stage_id integer not null,
    x integer not null,
    y integer not null,
    barricade_type integer not null,
    param text not null default ''
);
create index stage_barricade_stage on stage_barricade (stage_id);

create table stage_hint (
    stage_id integer not null,
    move_no integer not null,
    direction integer not null,
    unique (stage_id, move_no)
);

create table area (
    area_id integer primary key,
    area_no integer not null,
    area_text text not null default '',
    bg_column_count integer not null,
    bg_row_count integer not null,
    area_flag integer not null default 0,
    area_value integer not null default 0
);

create table area_open (
    area_id integer not null unique,
    open_type integer not null,
    open_param text not null default ''
);
create index area_open_type on area_open (open_type);

create table area_first_reward (
    area_id integer not null,
    reward_type integer not null,
    reward_param text not null default '',
    reward_value integer not null default 0
);
create index area_first_reward_area on area_first_reward (area_id);

create table area_lock (
    area_id integer not null,
    lock_no integer not null,
    open_star_count integer not null,
    open_chara_ids text not null default '',
    stage_no_from integer not null,
    unique (area_id, lock_no)
);

create table area_stage (
    area_id integer not null,
    stage_no integer not null,
    stage_id integer not null,
    unique (area_id, stage_no)
);

create table area_chara (
    area_id integer not null,
    chara_id integer not null,
    action_group_no integer not null
);
create index area_chara_area on area_chara (area_id);
create index area_chara_chara on area_chara (chara_id);

create table chara (
    chara_id integer primary key,
    name_key text not null default '',
    profile_key text not null default '',
    chara_flag integer not null default 0,
    chara_value integer not null default 0
);

create table chara_action (
    chara_id integer not null,
    action_no integer not null,
    action_type integer not null,
    target_id integer not null,
    partner_chara_id integer not null default 0,
    action_open_type integer not null,
    action_open_param text not null default ''
);
create index chara_action_chara on chara_action (chara_id);
create index chara_action_open on chara_action (action_type, action_open_type);

create table chara_action_group (
    chara_id integer not null,
    action_group_no integer not null,
    action_no integer not null,
    group_value integer not null default 0
);
create index chara_action_group_chara on chara_action_group (chara_id, action_group_no);

create table chara_action_anime (
    anime_id integer not null,
    anime_value integer not null default 0,
    step_type integer not null,
    image_path text not null default ''
);
create index chara_action_anime_anime on chara_action_anime (anime_id);

create table chara_action_talk (
    talk_id integer not null,
    talk_value integer not null default 0,
    target_type integer not null,
    talk_action_type integer not null,
    frame_type integer not null,
    option_bits text not null default '',
    talk_text text not null default ''
);
create index chara_action_talk_talk on chara_action_talk (talk_id);

create table chara_action_talk_first (
    talk_id integer not null,
    enter_side integer not null,
    first_action_type integer not null
);
create index chara_action_talk_first_talk on chara_action_talk_first (talk_id);

create table msg (
    msg_key text not null default '',
    msg_text text not null default ''
);

create table item (
    item_id integer primary key,
    item_value integer not null default 0,
    item_text text not null default ''
);

create table gacha_item_common (
    gacha_value1 integer not null,
    gacha_value2 integer not null
);

create table area_user (
    area_id integer primary key,
    open_lock_no integer not null default 0,
    star_count integer not null default 0,
    is_non_first integer not null default 0
);

create table area_stage_user (
    area_id integer not null,
    stage_no integer not null,
    star_count integer not null default 0,
    unique (area_id, stage_no)
);

create table area_chara_user (
    area_id integer not null,
    chara_id integer not null,
    unique (area_id, chara_id)
);
create index area_chara_user_chara on area_chara_user (chara_id);

create table chara_user (
    chara_id integer primary key,
    is_new integer not null default 1
);

create table chara_talk_user (
    chara_id integer not null,
    talk_id integer not null,
    is_shown integer not null default 0,
    unique (chara_id, talk_id)
);

create table chara_main_user (
    main_chara_id integer not null
);

create table item_user (
    id integer primary key,
    qty integer not null default 0
);
