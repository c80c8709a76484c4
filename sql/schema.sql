-- Production accounting of the piece-rate shops: the installation's database.
--
-- Load into an empty database as a superuser:
--     psql -v ON_ERROR_STOP=1 -d <database> -f sql/schema.sql
--
-- What it builds:
--   * the plant's own schema accounts_dep (shift records, hours grids, auxiliary
--     work, workers, operations, operation types, norms, entry buffers, build
--     register, legacy copies and the views the program reads);
--   * the parts of the ERP the program reads or writes (people, nomenclature
--     classifier, goods, departments, staff positions, roles);
--   * the domains t_id, t_integer and t_money that the program's SQL casts to;
--   * the reference rows with fixed meaning (painting operation types 2 and 3,
--     auxiliary works 7777, average piece rate 7778, assistant records 7779,
--     painting operators 7780, crew assistants 7781);
--   * the login role "sys", its rights, and the day-first date style.
--
-- The whole script runs in one transaction and is safe to run again over an
-- installed database: every object is created only when missing (views and
-- functions are replaced with the same definition), reference rows are added
-- only when their id is free, and no existing row is changed or removed.

\set ON_ERROR_STOP on
SET client_min_messages = warning;

BEGIN;

------------------------------------------------------------------------------
-- Schemas
------------------------------------------------------------------------------

CREATE SCHEMA IF NOT EXISTS accounts_dep;    -- the shop's own data
CREATE SCHEMA IF NOT EXISTS cmn_contractor;  -- ERP: people
CREATE SCHEMA IF NOT EXISTS cmn_classifier;  -- ERP: classifiers (nomenclature groups)
CREATE SCHEMA IF NOT EXISTS cmn_gds_and_srv; -- ERP: goods and services (our products)
CREATE SCHEMA IF NOT EXISTS cmn_department;  -- ERP: departments
CREATE SCHEMA IF NOT EXISTS hrms_staffpos;   -- ERP: staff positions
CREATE SCHEMA IF NOT EXISTS adm_role;        -- ERP: roles

------------------------------------------------------------------------------
-- Domains. They live in schema public so that the program's unqualified
-- casts ("s_code::t_id", "::t_integer", "::t_money") resolve for any user.
------------------------------------------------------------------------------

DO $$
BEGIN
    -- ERP identifier: up to 15 digits, no fraction.
    IF to_regtype('public.t_id') IS NULL THEN
        CREATE DOMAIN public.t_id AS numeric(15,0);
    END IF;
    -- Plain whole number (a person's code read as a worker id).
    IF to_regtype('public.t_integer') IS NULL THEN
        CREATE DOMAIN public.t_integer AS integer;
    END IF;
    -- Roubles and kopecks: casting an amount to it rounds to the kopeck.
    IF to_regtype('public.t_money') IS NULL THEN
        CREATE DOMAIN public.t_money AS numeric(15,2);
    END IF;
END
$$;

------------------------------------------------------------------------------
-- ERP: people
------------------------------------------------------------------------------

-- People known to the ERP. Worker names in the journal, timesheets and
-- reports come from here: a worker of accounts_dep.person is found either
-- under his own id or through s_code, which holds his worker id as digits.
-- People created by the ERP itself take ids from 100000 up, far above the
-- shop's worker ids, so an ERP person never shares an id with a worker he is
-- not.
CREATE SEQUENCE IF NOT EXISTS cmn_contractor.person_id_seq
    AS integer START WITH 100000;

CREATE TABLE IF NOT EXISTS cmn_contractor.person (
    id        integer PRIMARY KEY
              DEFAULT nextval('cmn_contractor.person_id_seq'),
    s_caption varchar(254),
    -- The shop's SQL reads the code with "::integer", "::t_id" and
    -- "::t_integer": anything but digits (or a number too big for an integer)
    -- would make every such statement fail, so only that is accepted.
    s_code    text CONSTRAINT person_s_code_digits
              CHECK (s_code ~ '^[0-9]{1,9}$')
);
ALTER SEQUENCE cmn_contractor.person_id_seq OWNED BY cmn_contractor.person.id;

-- The journal matches a shift record's worker by "s_code::t_id=w_id", the
-- hours and piece-work reports by "s_code::integer" and the printed timesheet
-- by "s_code::t_integer"; each form has its own index so those joins stay
-- index lookups. One code names one worker: two people with the same code
-- would show every record of that worker twice.
CREATE UNIQUE INDEX IF NOT EXISTS person_s_code_t_id_idx
    ON cmn_contractor.person ((s_code::t_id));
CREATE INDEX IF NOT EXISTS person_s_code_int_idx
    ON cmn_contractor.person ((s_code::integer));
CREATE INDEX IF NOT EXISTS person_s_code_t_integer_idx
    ON cmn_contractor.person ((s_code::t_integer));

------------------------------------------------------------------------------
-- ERP: nomenclature classifier
------------------------------------------------------------------------------

-- Classifiers of the ERP; the shop uses one, the nomenclature groups.
CREATE TABLE IF NOT EXISTS cmn_classifier.classifier (
    id        t_id PRIMARY KEY,
    s_caption varchar(254)
);

-- Classifier items. Items of level 2 are the nomenclature groups: every
-- product belongs to one, and auxiliary work is booked to one. The shop's
-- group dialog inserts only the name and the "not in use" flag, so a new
-- item lands, by default, at level 2 of the nomenclature classifier under
-- its root item.
CREATE TABLE IF NOT EXISTS cmn_classifier.item (
    id              integer GENERATED BY DEFAULT AS IDENTITY (START WITH 100)
                    PRIMARY KEY,
    id_classifier   t_id DEFAULT 1,
    id_level        t_id DEFAULT 2,
    s_code          varchar(254),
    s_caption       varchar(254),
    s_description   varchar(4000),
    d_excluded_date date,
    id_parent       t_id DEFAULT 1,
    b_excluded      integer NOT NULL DEFAULT 0   -- 1 = group no longer in use
);

------------------------------------------------------------------------------
-- ERP: goods and services (the shop's products)
------------------------------------------------------------------------------

-- Every product of the shop is a goods row; its brand ("марка") is the
-- caption. Ids given by the server start at 10000, above the reserved
-- products 7777..7781, so the sequence can never hand out one of them.
CREATE SEQUENCE IF NOT EXISTS cmn_gds_and_srv.gds_and_srv_id_seq
    AS bigint START WITH 10000;

CREATE TABLE IF NOT EXISTS cmn_gds_and_srv.gds_and_srv (
    id            t_id PRIMARY KEY
                  DEFAULT nextval('cmn_gds_and_srv.gds_and_srv_id_seq'),
    s_caption     varchar(254),
    s_description text DEFAULT '',
    id_msm_bs     t_id DEFAULT 6,        -- unit of measure: pieces
    massa         numeric DEFAULT 0,     -- boxes per piece
    id_class_item t_id                   -- nomenclature group
);
ALTER SEQUENCE cmn_gds_and_srv.gds_and_srv_id_seq
    OWNED BY cmn_gds_and_srv.gds_and_srv.id;

-- Brand look-ups ignore letter case; group use counts go by group.
CREATE INDEX IF NOT EXISTS gds_and_srv_upper_caption_idx
    ON cmn_gds_and_srv.gds_and_srv (upper(s_caption));
CREATE INDEX IF NOT EXISTS gds_and_srv_class_item_idx
    ON cmn_gds_and_srv.gds_and_srv (id_class_item);

------------------------------------------------------------------------------
-- ERP: departments, staff positions, roles (look-up lists of the worker
-- dialog)
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS cmn_department.department (
    id            t_id PRIMARY KEY,
    id_branch     t_id,
    s_code        varchar(254),
    s_caption     varchar(254),
    s_description varchar(4000),
    id_parent     t_id
);

CREATE TABLE IF NOT EXISTS hrms_staffpos.staffpos (
    id            t_id PRIMARY KEY,
    id_department t_id,
    s_code        varchar(254),
    s_caption     varchar(254),
    d_begin       date,
    d_end         date,
    s_description varchar(4000)
);

CREATE TABLE IF NOT EXISTS adm_role.roles (
    id        t_id PRIMARY KEY,
    s_name    varchar(30),
    s_caption varchar(254),
    d_begin   date,
    d_end     date,
    b_active  boolean DEFAULT true
);

------------------------------------------------------------------------------
-- Shop: workers
------------------------------------------------------------------------------

-- The shop's list of workers. Every worker id stored anywhere in the shop's
-- tables is an id of this table.
CREATE TABLE IF NOT EXISTS accounts_dep.person (
    id            integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    fio           varchar(254),   -- surname and initials
    s_staffpos_hl varchar(254)    -- department the worker belongs to
);

-- Keeps every worker findable among the ERP's people, where the journal and
-- the timesheets take names from.
--   Added worker: if some person already carries his id as code, that person
--     is his (matched by code) and is left as it is; else if a person has his
--     id, that is his person (matched by id) and gets the code when it has
--     none; else a person is added under the same id, named as the worker,
--     with the id as code.
--   Renamed worker: the name of his person follows (found by code, or by id
--     when that person has no code).
--   Deleted worker: his person stays. His past shift records, hours grids and
--     reports still need his name, and the ERP may know him for other things.
CREATE OR REPLACE FUNCTION accounts_dep.person_keep_erp_person()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public
AS $$
BEGIN
    IF TG_OP = 'UPDATE' THEN
        IF NEW.id <> OLD.id THEN
            UPDATE cmn_contractor.person
               SET s_code = NEW.id::text
             WHERE s_code::t_id = OLD.id;
        END IF;
        IF NEW.fio IS DISTINCT FROM OLD.fio THEN
            UPDATE cmn_contractor.person
               SET s_caption = NEW.fio
             WHERE s_code::t_id = NEW.id OR (id = NEW.id AND s_code IS NULL);
        END IF;
    END IF;

    IF EXISTS (SELECT 1 FROM cmn_contractor.person
                WHERE s_code::t_id = NEW.id) THEN
        RETURN NULL;
    END IF;
    IF EXISTS (SELECT 1 FROM cmn_contractor.person WHERE id = NEW.id) THEN
        UPDATE cmn_contractor.person
           SET s_code = NEW.id::text
         WHERE id = NEW.id AND s_code IS NULL;
        RETURN NULL;
    END IF;
    INSERT INTO cmn_contractor.person (id, s_caption, s_code)
    VALUES (NEW.id, NEW.fio, NEW.id::text);
    RETURN NULL;
END
$$;

CREATE OR REPLACE TRIGGER person_keep_erp_person
    AFTER INSERT OR UPDATE ON accounts_dep.person
    FOR EACH ROW EXECUTE FUNCTION accounts_dep.person_keep_erp_person();

------------------------------------------------------------------------------
-- Shop: products, operation types, operations, norms
------------------------------------------------------------------------------

-- Products as the shop sees them: each goods row under the same id, its
-- caption as the brand, with the name of its nomenclature group.
CREATE OR REPLACE VIEW accounts_dep.izdel AS
SELECT g.s_caption                  AS marka,
       g.id                         AS id,
       i.s_caption                  AS nom,
       g.massa                      AS massa,
       g.id_class_item              AS id_class_item,
       g.id_class_item              AS id_nom
  FROM cmn_gds_and_srv.gds_and_srv g
  LEFT JOIN cmn_classifier.item i ON i.id = g.id_class_item;

-- The one-off transfer from the old shop database writes products through
-- this name; the rows go to the goods table. A product carried over with a
-- group name and no group gets the level-2 group of that name, which is
-- added when the plant has none yet.
CREATE OR REPLACE FUNCTION accounts_dep.izdel_write()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public
AS $$
DECLARE
    grp t_id;
BEGIN
    IF TG_OP = 'DELETE' THEN
        DELETE FROM cmn_gds_and_srv.gds_and_srv WHERE id = OLD.id;
        RETURN OLD;
    END IF;

    grp := NEW.id_class_item;
    IF grp IS NULL AND btrim(coalesce(NEW.nom, '')) <> '' THEN
        SELECT i.id INTO grp
          FROM cmn_classifier.item i
         WHERE i.id_level = 2
           AND upper(btrim(i.s_caption)) = upper(btrim(NEW.nom))
         ORDER BY i.id
         LIMIT 1;
        IF grp IS NULL THEN
            INSERT INTO cmn_classifier.item (s_caption, b_excluded)
            VALUES (btrim(NEW.nom), 0)
            RETURNING id INTO grp;
        END IF;
    END IF;
    NEW.id_class_item := grp;
    NEW.id_nom := grp;

    IF TG_OP = 'INSERT' THEN
        INSERT INTO cmn_gds_and_srv.gds_and_srv
               (id, s_caption, s_description, id_msm_bs, massa, id_class_item)
        VALUES (coalesce(NEW.id, nextval('cmn_gds_and_srv.gds_and_srv_id_seq')),
                NEW.marka, '', 6, coalesce(NEW.massa, 0), grp)
        RETURNING id INTO NEW.id;
    ELSE
        UPDATE cmn_gds_and_srv.gds_and_srv
           SET id = NEW.id, s_caption = NEW.marka, massa = NEW.massa,
               id_class_item = grp
         WHERE id = OLD.id;
    END IF;
    RETURN NEW;
END
$$;

CREATE OR REPLACE TRIGGER izdel_write
    INSTEAD OF INSERT OR UPDATE OR DELETE ON accounts_dep.izdel
    FOR EACH ROW EXECUTE FUNCTION accounts_dep.izdel_write();

-- Kinds of work done on products (stamping, welding, painting...). Types 2
-- and 3 are the painting types, 7777 and up are reserved kinds (below).
-- Ordinary types get ids from 100 to 7776: below 100 is room for the plant's
-- own fixed types, and everything from 7777 up is read as a reserved kind by
-- the auxiliary works journal, so the sequence must never reach it (a plant
-- has a few dozen types, not thousands).
CREATE TABLE IF NOT EXISTS accounts_dep.vid_oper (
    id  integer GENERATED BY DEFAULT AS IDENTITY
        (START WITH 100 MINVALUE 1 MAXVALUE 7776) PRIMARY KEY,
    vid char(128)   -- name of the type, blank-padded
);

-- An operation: one type of work on one product, for finished goods
-- (naimen 0) or blanks (naimen 1). Ids given by the server start at 10000,
-- above the reserved operations 7777..7781.
CREATE TABLE IF NOT EXISTS accounts_dep.oper (
    id       integer GENERATED BY DEFAULT AS IDENTITY (START WITH 10000)
             PRIMARY KEY,
    vid      integer,                      -- operation type
    naimen   smallint DEFAULT 0,           -- 0 finished goods, else blanks
    i_id     integer,                      -- product
    cena     double precision DEFAULT 0,   -- rate carried over from the old database
    cena_new numeric(19,4) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS oper_i_id_idx ON accounts_dep.oper (i_id);
CREATE INDEX IF NOT EXISTS oper_vid_idx ON accounts_dep.oper (vid);

-- Norms of an operation: pieces per shift, bonus percent, rate per piece.
-- The lowest rate is the operation's price. For the reserved operations 7777
-- and 7778 the rate is the hourly price of auxiliary and average-rate work.
-- Ids given by the server start at 10000, clear of the reserved norm rows.
-- A norm belongs to its operation: when the operation is deleted (alone or
-- with its product) its norms go with it instead of lingering unseen.
CREATE TABLE IF NOT EXISTS accounts_dep.norm (
    id    integer GENERATED BY DEFAULT AS IDENTITY (START WITH 10000)
          PRIMARY KEY,
    o_id  integer REFERENCES accounts_dep.oper (id) ON DELETE CASCADE,
    norma integer DEFAULT 0,
    prize integer DEFAULT 0,
    price double precision DEFAULT 0
);
CREATE INDEX IF NOT EXISTS norm_o_id_idx ON accounts_dep.norm (o_id);

------------------------------------------------------------------------------
-- Shop: shift records
------------------------------------------------------------------------------

-- One row: what one worker did on one date in one shift (1, 2, 3, or 4 for
-- overtime): operation, product, pieces, rejects, colour, hours, rate.
-- Rows for assistants (operation 7779), painting operators (7780) and crew
-- assistants (7781) carry their whole amount as the rate with one piece.
CREATE SEQUENCE IF NOT EXISTS accounts_dep.smena_id_seq AS integer;

CREATE TABLE IF NOT EXISTS accounts_dep.smena (
    id            integer PRIMARY KEY
                  DEFAULT nextval('accounts_dep.smena_id_seq'),
    w_id          integer NOT NULL,             -- worker
    i_id          integer NOT NULL,             -- product
    o_id          integer NOT NULL,             -- operation
    cena          double precision,             -- rate per piece when entered
    kol_vo        integer,                      -- pieces made
    brak          smallint DEFAULT 0,           -- rejects among them
    data          date NOT NULL,                -- date of work
    smena         integer NOT NULL,             -- shift
    color         integer DEFAULT 0,            -- colour code, 0 = none
    time          integer,                      -- hours
    vvod          timestamp DEFAULT now(),      -- when entered
    ok            varchar(2) DEFAULT 'no',      -- 'no' new, 'ok'/'да' accepted
    prize         double precision DEFAULT 0,   -- bonus percent
    id_doc        t_id DEFAULT 0,               -- ERP document, 0 = none
    id_doc_item   t_id DEFAULT 0,
    f_gds_qty_use double precision DEFAULT 0,
    id_gds_use    t_id DEFAULT 0,
    id_cons_use   t_id DEFAULT 0
);
ALTER SEQUENCE accounts_dep.smena_id_seq OWNED BY accounts_dep.smena.id;

-- The journal opens one date and shift; the hours-grid upkeep sums one
-- worker's shift on one day; timesheets and the average rate sum one
-- worker's month; product deletion counts a product's records.
CREATE INDEX IF NOT EXISTS smena_data_smena_idx
    ON accounts_dep.smena (data, smena);
CREATE INDEX IF NOT EXISTS smena_w_id_smena_data_idx
    ON accounts_dep.smena (w_id, smena, data);
CREATE INDEX IF NOT EXISTS smena_w_id_data_idx
    ON accounts_dep.smena (w_id, data);
CREATE INDEX IF NOT EXISTS smena_i_id_data_idx
    ON accounts_dep.smena (i_id, data);

------------------------------------------------------------------------------
-- Shop: hours grids
------------------------------------------------------------------------------

-- One worker's hours for every day of one month. Piece-work rows: one per
-- shift 1..4, i_type 0. Auxiliary rows: shift 0, i_type 7777 (auxiliary
-- works) or 7778 (average piece rate), per nomenclature group and day/night.
-- The defaults of 0 matter: the writers never give the shift of an
-- auxiliary row nor the type of a piece-work row, and the readers select on
-- them. A day never written stays empty (NULL).
CREATE TABLE IF NOT EXISTS accounts_dep.h_tabel (
    id      integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    w_id    integer NOT NULL,
    month   integer NOT NULL,
    year    integer NOT NULL,
    smena   integer NOT NULL DEFAULT 0,
    i_type  integer NOT NULL DEFAULT 0,
    i_night integer,        -- 0 day, 1 night (auxiliary rows)
    id_nom  t_id,           -- nomenclature group (auxiliary rows)
    d1  integer, d2  integer, d3  integer, d4  integer, d5  integer,
    d6  integer, d7  integer, d8  integer, d9  integer, d10 integer,
    d11 integer, d12 integer, d13 integer, d14 integer, d15 integer,
    d16 integer, d17 integer, d18 integer, d19 integer, d20 integer,
    d21 integer, d22 integer, d23 integer, d24 integer, d25 integer,
    d26 integer, d27 integer, d28 integer, d29 integer, d30 integer,
    d31 integer
);
CREATE INDEX IF NOT EXISTS h_tabel_w_id_smena_month_year_idx
    ON accounts_dep.h_tabel (w_id, smena, month, year);
CREATE INDEX IF NOT EXISTS h_tabel_month_year_idx
    ON accounts_dep.h_tabel (month, year);

-- One grid row per key: a worker's shift of a month (piece work), and a worker's kind of
-- auxiliary work by day or night and nomenclature group of a month. The program never makes
-- a second one (its writes of one key wait for each other); the database refuses it as well.
-- A database that already holds such twins keeps working without the index: the notice
-- names the months to rebuild (tabel-batch rebuild), after which this script makes it.
DO $$
DECLARE
    twins text;
BEGIN
    IF to_regclass('accounts_dep.h_tabel_piece_key') IS NULL THEN
        SELECT string_agg(DISTINCT month || '.' || year, ', ') INTO twins
          FROM (SELECT month, year FROM accounts_dep.h_tabel WHERE smena > 0
                 GROUP BY w_id, smena, month, year HAVING count(*) > 1) t;
        IF twins IS NULL THEN
            CREATE UNIQUE INDEX h_tabel_piece_key
                ON accounts_dep.h_tabel (w_id, smena, month, year) WHERE smena > 0;
        ELSE
            RAISE NOTICE 'h_tabel: piece-work rows twice for one key in %; rebuild those months', twins;
        END IF;
    END IF;
    IF to_regclass('accounts_dep.h_tabel_aux_key') IS NULL THEN
        SELECT string_agg(DISTINCT month || '.' || year, ', ') INTO twins
          FROM (SELECT month, year FROM accounts_dep.h_tabel WHERE smena = 0 AND i_type IN (7777, 7778)
                 GROUP BY w_id, i_type, i_night, id_nom, month, year HAVING count(*) > 1) t;
        IF twins IS NULL THEN
            CREATE UNIQUE INDEX h_tabel_aux_key
                ON accounts_dep.h_tabel (w_id, i_type, coalesce(i_night, -1), coalesce(id_nom, -1), month, year)
                WHERE smena = 0 AND i_type IN (7777, 7778);
        ELSE
            RAISE NOTICE 'h_tabel: auxiliary rows twice for one key in %; rebuild those months', twins;
        END IF;
    END IF;
END
$$;

------------------------------------------------------------------------------
-- Shop: auxiliary work
------------------------------------------------------------------------------

-- Hours one worker spent on one date on auxiliary works (id_o 7777) or on
-- work paid at his average piece rate (id_o 7778), booked to a nomenclature
-- group, with the price per hour.
CREATE TABLE IF NOT EXISTS accounts_dep.fatigue (
    id        integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    id_nom    t_id,                      -- nomenclature group
    id_o      t_id NOT NULL,             -- 7777 or 7778
    id_p      t_id NOT NULL,             -- worker
    d_date    date NOT NULL,
    i_mnth    integer,                   -- month of d_date
    i_year    integer,                   -- year of d_date
    i_smena   integer DEFAULT 1,
    cnt       integer,                   -- hours
    price     numeric(15,4),             -- price per hour
    i_holiday integer DEFAULT 0,         -- 1 = day off
    i_night   integer DEFAULT 0          -- 1 = night work
);
CREATE INDEX IF NOT EXISTS fatigue_d_date_idx
    ON accounts_dep.fatigue (d_date);
CREATE INDEX IF NOT EXISTS fatigue_mnth_year_idx
    ON accounts_dep.fatigue (i_mnth, i_year);
CREATE INDEX IF NOT EXISTS fatigue_id_p_d_date_idx
    ON accounts_dep.fatigue (id_p, d_date);
CREATE INDEX IF NOT EXISTS fatigue_id_nom_idx
    ON accounts_dep.fatigue (id_nom);

------------------------------------------------------------------------------
-- Shop: entry buffers
------------------------------------------------------------------------------

-- Assistant workers listed on a shift record before they are written as
-- shift records of their own.
CREATE TABLE IF NOT EXISTS accounts_dep.person_temp (
    id        integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    id_smena  integer,    -- the shift record
    id_person integer,    -- the assistant
    f_count   numeric,    -- pay per hour
    f_time    numeric,    -- hours
    type      integer DEFAULT 1
);
CREATE INDEX IF NOT EXISTS person_temp_id_smena_idx
    ON accounts_dep.person_temp (id_smena);

-- A crew assistant's or painting operator's shares of the day's operations,
-- collected before they are written as one shift record.
CREATE TABLE IF NOT EXISTS accounts_dep.painting_temp (
    id      integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    id_i    t_id,         -- product
    id_p    t_id,         -- worker
    id_o    t_id,         -- operation
    f_count numeric,      -- pay per hour of the share
    f_time  numeric,      -- hours of the share
    color   integer DEFAULT 0
);
CREATE INDEX IF NOT EXISTS painting_temp_id_p_idx
    ON accounts_dep.painting_temp (id_p);

------------------------------------------------------------------------------
-- Shop: build register
------------------------------------------------------------------------------

-- Newest client build seen (date YYYYMMDD, seconds since midnight) and the
-- decimal mark for numbers written into SQL. Left empty: the first client
-- to start writes the row.
CREATE TABLE IF NOT EXISTS accounts_dep.ver (
    d     integer,
    t     integer,
    delim text
);

------------------------------------------------------------------------------
-- Shop: copies from the old database (filled once by the transfer)
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS accounts_dep.workers (
    id   integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    fio  char(128),
    addr char(128)
);

CREATE TABLE IF NOT EXISTS accounts_dep.nomenkl (
    id    integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    nom   varchar(512),
    marka char(128)
);

------------------------------------------------------------------------------
-- Shop: money by nomenclature group, worker and day (payroll timesheet)
------------------------------------------------------------------------------

-- Both views give one row per nomenclature group, worker and day; the payroll
-- timesheet adds them up over a month. They count exactly the records the
-- month's "Итого:" of the piece-work timesheet counts (hours and price, pieces
-- and rate above zero), so the payroll's groups add up to that total.
--
-- The group is taken only from a level-2 item of the classifier (a real
-- nomenclature group). Money whose group is missing, unknown or not a group
-- (no product row, a product without a group, a group id pointing at the
-- root or at nothing) keeps its row with id_nom NULL: the timesheet shows it
-- under "Без группы" instead of losing it in the join.
--
-- The date is a plain grouping column, so a condition on d_date is applied
-- to the records before they are summed.

-- Auxiliary and average-rate work (7777, 7778): hours times price per hour.
CREATE OR REPLACE VIEW accounts_dep.v_nom_f AS
SELECT i.id::t_id                    AS id_nom,
       f.id_p                        AS id_p,
       sum(f.cnt * f.price)::numeric AS f_sum,
       f.d_date                      AS d_date
  FROM accounts_dep.fatigue f
  LEFT JOIN cmn_classifier.item i
         ON i.id = f.id_nom AND i.id_level = 2
 WHERE f.cnt > 0 AND f.price > 0
 GROUP BY i.id, f.id_p, f.d_date;

-- Piece work: good pieces times rate, booked to the product's group; the
-- rows of assistants (7779), painting operators (7780) and crew assistants
-- (7781) go to the group of their reserved product like any other. Each
-- row's amount is taken as a decimal before adding up, so binary fractions
-- of the floating rates do not pile up in the sums.
CREATE OR REPLACE VIEW accounts_dep.v_nom_s AS
SELECT i.id::t_id                                        AS id_nom,
       s.w_id::t_id                                      AS id_p,
       sum(((s.kol_vo - s.brak) * s.cena)::numeric)      AS f_sum,
       s.data                                            AS d_date
  FROM accounts_dep.smena s
  LEFT JOIN cmn_gds_and_srv.gds_and_srv g ON g.id = s.i_id
  LEFT JOIN cmn_classifier.item i
         ON i.id = g.id_class_item AND i.id_level = 2
 WHERE s.cena > 0 AND s.kol_vo > 0
 GROUP BY i.id, s.w_id, s.data;

------------------------------------------------------------------------------
-- Reference rows with a fixed meaning
------------------------------------------------------------------------------

-- The nomenclature classifier, its root item, and the group the reserved
-- products sit in.
INSERT INTO cmn_classifier.classifier (id, s_caption)
VALUES (1, 'Номенклатурные группы')
ON CONFLICT (id) DO NOTHING;

INSERT INTO cmn_classifier.item
       (id, id_classifier, id_level, s_code, s_caption, id_parent, b_excluded)
VALUES (1, 1, 1, 'NOM',  'Номенклатура',           NULL, 0),
       (2, 1, 2, 'AUX',  'Вспомогательные работы', 1,    0)
ON CONFLICT (id) DO NOTHING;

-- Operation types:
--   2, 3  painting; the team entry offers painting operators only records of
--         these types, and a type whose name contains "краска" asks for a
--         colour;
--   7777  auxiliary works, 7778 work at the average piece rate;
--   7779  shares of assistant workers of a shift record, 7780 painting
--         operators, 7781 crew assistants. These three have types of their
--         own (not 2/3, not 7777/7778) so their records read truthfully in
--         the journal and reports, are never offered again for painting
--         distribution, and never appear among the auxiliary kinds.
INSERT INTO accounts_dep.vid_oper (id, vid)
VALUES (2,    'Покраска'),
       (3,    'Порошковая покраска'),
       (7777, 'Хоз. работы'),
       (7778, 'Среднесдельная'),
       (7779, 'Подсобные рабочие'),
       (7780, 'Оператор покраски'),
       (7781, 'Подсобный рабочий бригады')
ON CONFLICT (id) DO NOTHING;

-- The reserved products, one per reserved kind, in the auxiliary group.
INSERT INTO cmn_gds_and_srv.gds_and_srv
       (id, s_caption, s_description, id_msm_bs, massa, id_class_item)
VALUES (7777, 'Хоз. работы',               '', 6, 0, 2),
       (7778, 'Среднесдельная',            '', 6, 0, 2),
       (7779, 'Подсобные рабочие',         '', 6, 0, 2),
       (7780, 'Оператор покраски',         '', 6, 0, 2),
       (7781, 'Подсобный рабочий бригады', '', 6, 0, 2)
ON CONFLICT (id) DO NOTHING;

-- The reserved operations: id = product id = type id.
INSERT INTO accounts_dep.oper (id, vid, naimen, i_id, cena, cena_new)
VALUES (7777, 7777, 0, 7777, 0, 0),
       (7778, 7778, 0, 7778, 0, 0),
       (7779, 7779, 0, 7779, 0, 0),
       (7780, 7780, 0, 7780, 0, 0),
       (7781, 7781, 0, 7781, 0, 0)
ON CONFLICT (id) DO NOTHING;

-- Hourly prices offered when auxiliary work is entered. Assistant, painting
-- operator and crew assistant records are priced from the day's work, so
-- their operations have no norm (and stay out of the price list).
INSERT INTO accounts_dep.norm (id, o_id, norma, prize, price)
VALUES (7777, 7777, 1, 0, 150.00),
       (7778, 7778, 1, 0, 200.00)
ON CONFLICT (id) DO NOTHING;

------------------------------------------------------------------------------
-- The program's login and the date style
------------------------------------------------------------------------------

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'sys') THEN
        CREATE ROLE sys LOGIN PASSWORD 'wextlum';
    END IF;
END
$$;

GRANT USAGE ON SCHEMA accounts_dep, cmn_contractor, cmn_classifier,
    cmn_gds_and_srv, cmn_department, hrms_staffpos, adm_role, public TO sys;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA
    accounts_dep, cmn_contractor, cmn_classifier, cmn_gds_and_srv,
    cmn_department, hrms_staffpos, adm_role TO sys;
GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA
    accounts_dep, cmn_contractor, cmn_classifier, cmn_gds_and_srv,
    cmn_department, hrms_staffpos, adm_role TO sys;
GRANT USAGE ON DOMAIN public.t_id, public.t_integer, public.t_money TO sys;

-- Tables the installing administrator adds later are open to the program
-- too.
ALTER DEFAULT PRIVILEGES IN SCHEMA accounts_dep, cmn_contractor,
    cmn_classifier, cmn_gds_and_srv, cmn_department, hrms_staffpos, adm_role
    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO sys;
ALTER DEFAULT PRIVILEGES IN SCHEMA accounts_dep, cmn_contractor,
    cmn_classifier, cmn_gds_and_srv, cmn_department, hrms_staffpos, adm_role
    GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO sys;

-- Dates travel in SQL text as DD.MM.YYYY, also as bare literals
-- (s.data<'01.02.2024' is the first of February). Set for this database,
-- and for the login itself, because a database copied from this one as a
-- template does not inherit the database's settings.
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET DateStyle = %L',
                   current_database(), 'ISO, DMY');
END
$$;
ALTER ROLE sys SET DateStyle = 'ISO, DMY';

-- The shop's data fits in the server's memory, so reading a row through an
-- index costs little more than reading it in turn; with the server's default
-- the planner hashes whole product and operation tables to join a day's few
-- hundred shift records.
ALTER ROLE sys SET random_page_cost = 1.1;

COMMIT;
