-- A small sample plant for trying the program out, loaded after schema.sql:
--     psql -v ON_ERROR_STOP=1 -d <database> -f sql/demo.sql
--
-- Forty workers in five departments, six nomenclature groups (one no longer
-- in use), thirty products with their operations and norms, and the shift
-- records, auxiliary work and hours grids of every working day of last month
-- and of this month up to today (today is always included, in all four
-- shifts, even on a day off). The records are dated from the day the script
-- runs; everything else is chosen by fixed hashes, so a load on the same day
-- gives the same plant every time.
--
-- Meant for a freshly installed database: it stops when workers exist.

\set ON_ERROR_STOP on
SET client_min_messages = warning;

BEGIN;

DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM accounts_dep.person) THEN
        RAISE EXCEPTION 'The sample plant needs an empty worker list; this database already has workers';
    END IF;
END
$$;

-- A fixed pseudo-random number 0..2147483647 for a key text.
CREATE FUNCTION pg_temp.h(key text) RETURNS integer
LANGUAGE sql IMMUTABLE
AS $$ SELECT (('x' || substr(md5(key), 1, 8))::bit(32)::integer) & 2147483647 $$;

------------------------------------------------------------------------------
-- ERP look-ups: departments, staff positions, roles
------------------------------------------------------------------------------

INSERT INTO cmn_department.department (id, id_branch, s_code, s_caption, s_description, id_parent)
VALUES (1, 1, '01', 'Штамповочный участок',    'Резка, штамповка и гибка заготовок', NULL),
       (2, 1, '02', 'Сварочный участок',       'Сварка и зачистка швов',             NULL),
       (3, 1, '03', 'Участок покраски',        'Покраска жидкая и порошковая',       NULL),
       (4, 1, '04', 'Сборочный участок',       'Сборка и упаковка изделий',          NULL),
       (5, 1, '05', 'Склад готовой продукции', 'Приёмка и отгрузка',                 NULL);

INSERT INTO hrms_staffpos.staffpos (id, id_department, s_code, s_caption, d_begin, d_end, s_description)
VALUES (1, 1, 'ШТ', 'Штамповщик',        DATE '2015-01-01', NULL, NULL),
       (2, 2, 'ЭС', 'Электросварщик',    DATE '2015-01-01', NULL, NULL),
       (3, 3, 'МЛ', 'Маляр',             DATE '2015-01-01', NULL, NULL),
       (4, 3, 'ОП', 'Оператор покраски', DATE '2018-03-01', NULL, NULL),
       (5, 4, 'СС', 'Слесарь-сборщик',   DATE '2015-01-01', NULL, NULL),
       (6, 5, 'УП', 'Упаковщик',         DATE '2015-01-01', NULL, NULL),
       (7, 4, 'ПР', 'Подсобный рабочий', DATE '2015-01-01', NULL, NULL),
       (8, 1, 'МУ', 'Мастер участка',    DATE '2015-01-01', NULL, NULL);

INSERT INTO adm_role.roles (id, s_name, s_caption, d_begin, d_end, b_active)
VALUES (1, 'admin',  'Полный доступ',  DATE '2015-01-01', NULL, true),
       (2, 'master', 'Мастер цеха',    DATE '2015-01-01', NULL, true),
       (3, 'sklad',  'Склад',          DATE '2015-01-01', NULL, true),
       (4, 'plan',   'Плановый отдел', DATE '2015-01-01', NULL, true);

------------------------------------------------------------------------------
-- Workers
------------------------------------------------------------------------------

-- Who is who on the floor: department, trade, usual shift, and whether the
-- ERP knows him under another id (found through his code only).
CREATE TEMP TABLE demo_worker (
    id      integer PRIMARY KEY,
    fio     text,
    dept    integer,
    trade   text,       -- stamp, weld, paint, assembly, assist, paintop, crew, aux
    shift   integer,
    by_code boolean
);

INSERT INTO demo_worker VALUES
    ( 1, 'Абрамов В.С.',     1, 'stamp',    1, false),
    ( 2, 'Белов А.Н.',       1, 'stamp',    1, false),
    ( 3, 'Васильев Н.И.',    1, 'stamp',    1, false),
    ( 4, 'Григорьев Л.И.',   1, 'stamp',    2, false),
    ( 5, 'Давыдов П.А.',     1, 'stamp',    1, true),
    ( 6, 'Егоров В.В.',      1, 'stamp',    1, false),
    ( 7, 'Жуков С.Ю.',       1, 'stamp',    3, false),
    ( 8, 'Зайцев Т.Г.',      1, 'stamp',    2, false),
    ( 9, 'Иванов И.П.',      2, 'weld',     1, false),
    (10, 'Ковалёв Д.М.',     2, 'weld',     1, false),
    (11, 'Лебедев М.Ю.',     2, 'weld',     1, false),
    (12, 'Макаров А.И.',     2, 'weld',     2, true),
    (13, 'Никитин Д.В.',     2, 'weld',     1, false),
    (14, 'Орлов Е.П.',       2, 'weld',     3, false),
    (15, 'Павлов Н.С.',      2, 'weld',     1, false),
    (16, 'Романова А.Д.',    3, 'paint',    2, false),
    (17, 'Сидоров А.В.',     3, 'paint',    1, false),
    (18, 'Тарасова О.Н.',    3, 'paint',    1, false),
    (19, 'Уткин Г.В.',       3, 'paint',    1, true),
    (20, 'Фёдоров Г.Л.',     3, 'paint',    2, false),
    (21, 'Хабибуллин Р.Р.',  3, 'paint',    3, false),
    (22, 'Цветкова Л.М.',    3, 'paint',    1, false),
    (23, 'Чернов К.Д.',      4, 'assembly', 1, false),
    (24, 'Шестаков О.Б.',    4, 'assembly', 2, false),
    (25, 'Щербаков Ю.К.',    4, 'assembly', 1, false),
    (26, 'Юдин В.Г.',        4, 'assembly', 1, true),
    (27, 'Яковлев Ф.С.',     4, 'assembly', 1, false),
    (28, 'Антонов Б.Р.',     4, 'assembly', 2, false),
    (29, 'Борисова Е.Е.',    5, 'assembly', 1, false),
    (30, 'Воробьёв С.С.',    4, 'assist',   1, false),
    (31, 'Гусева Н.Т.',      3, 'paintop',  1, false),
    (32, 'Дмитриева К.К.',   3, 'paintop',  2, false),
    (33, 'Ершов А.М.',       2, 'crew',     1, false),
    (34, 'Зуев И.А.',        4, 'crew',     1, false),
    (35, 'Кузнецов Д.А.',    5, 'aux',      1, false),
    (36, 'Морозов П.Е.',     1, 'aux',      1, false),
    (37, 'Новиков А.С.',     4, 'aux',      1, true),
    (38, 'Попов В.Г.',       5, 'aux',      1, false),
    (39, 'Семёнов К.Д.',     5, 'aux',      1, false),
    (40, 'Соколова М.А.',    3, 'aux',      1, true);

-- People of the ERP that are not the shop's workers, and the workers the ERP
-- keeps under ids of its own (their code holds the shop's worker id). They
-- go in first, so adding the workers finds them by code.
INSERT INTO cmn_contractor.person (id, s_caption, s_code)
VALUES (100101, 'Кравченко Н.В.', NULL),
       (100102, 'Медведева Т.А.', NULL);

INSERT INTO cmn_contractor.person (id, s_caption, s_code)
SELECT 100000 + w.id, w.fio, w.id::text
  FROM demo_worker w
 WHERE w.by_code
 ORDER BY w.id;

-- The shop's worker list; the ERP person of every other worker is added by
-- the worker list's own trigger, under the same id.
INSERT INTO accounts_dep.person (id, fio, s_staffpos_hl)
SELECT w.id, w.fio, d.s_caption
  FROM demo_worker w
  JOIN cmn_department.department d ON d.id = w.dept
 ORDER BY w.id;

------------------------------------------------------------------------------
-- Nomenclature groups and products
------------------------------------------------------------------------------

INSERT INTO cmn_classifier.item (id, s_code, s_caption, s_description, b_excluded, d_excluded_date)
VALUES (101, 'КР', 'Кронштейны',                'Кронштейны настенные и потолочные', 0, NULL),
       (102, 'ПЛ', 'Полки и стеллажи',          'Полки, стеллажи складские',         0, NULL),
       (103, 'РД', 'Радиаторы',                 'Радиаторы стальные панельные',      0, NULL),
       (104, 'ШМ', 'Шкафы металлические',       'Шкафы инструментальные и архивные', 0, NULL),
       (105, 'ОГ', 'Ограждения и решётки',      'Секции ограждений, решётки',        0, NULL),
       (106, 'СН', 'Снято с производства',      'Изделия прежних лет',               1, DATE '2023-12-31');

-- Brand, group, boxes per piece.
INSERT INTO cmn_gds_and_srv.gds_and_srv (id, s_caption, s_description, id_msm_bs, massa, id_class_item)
VALUES (10001, 'КР-101',  '', 6, 0.05, 101),
       (10002, 'КР-102',  '', 6, 0.05, 101),
       (10003, 'КР-105М', '', 6, 0.04, 101),
       (10004, 'КР-110',  '', 6, 0.1,  101),
       (10005, 'КР-120У', '', 6, 0.1,  101),
       (10006, 'КР-200',  '', 6, 0.2,  101),
       (10007, 'ПЛ-12',   '', 6, 0.25, 102),
       (10008, 'ПЛ-12М',  '', 6, 0.25, 102),
       (10009, 'ПЛ-15',   '', 6, 0.3,  102),
       (10010, 'ПЛ-20',   '', 6, 0.5,  102),
       (10011, 'СТ-100',  '', 6, 1,    102),
       (10012, 'СТ-150',  '', 6, 1,    102),
       (10013, 'РД-300',  '', 6, 1,    103),
       (10014, 'РД-500',  '', 6, 1,    103),
       (10015, 'РД-500М', '', 6, 1,    103),
       (10016, 'РД-700',  '', 6, 1,    103),
       (10017, 'ШМ-1',    '', 6, 1,    104),
       (10018, 'ШМ-2',    '', 6, 1,    104),
       (10019, 'ШМ-2Н',   '', 6, 1,    104),
       (10020, 'ШМС-10',  '', 6, 1,    104),
       (10021, 'ШМС-20',  '', 6, 1,    104),
       (10022, 'ОГ-1',    '', 6, 0.5,  105),
       (10023, 'ОГ-2',    '', 6, 0.5,  105),
       (10024, 'РШ-50',   '', 6, 0.2,  105),
       (10025, 'РШ-60',   '', 6, 0.2,  105),
       (10026, 'КР-100',  '', 6, 0.05, 106),
       (10027, 'ПЛ-10',   '', 6, 0.25, 106),
       (10028, 'РД-200',  '', 6, 1,    106),
       (10029, 'ШМ-01',   '', 6, 1,    106),
       (10030, 'ОГ-0',    '', 6, 0.5,  106);

------------------------------------------------------------------------------
-- Operation types, operations, norms
------------------------------------------------------------------------------

-- Painting types 2 and 3 come with the installation.
INSERT INTO accounts_dep.vid_oper (id, vid)
VALUES (1, 'Штамповка'),
       (4, 'Сварка'),
       (5, 'Сборка'),
       (6, 'Упаковка'),
       (7, 'Шлифовка'),
       (8, 'Гибка'),
       (9, 'Резка');

-- The route of each group: operation type, product kind (1 blanks, 0 goods),
-- and the base rate per piece in roubles.
CREATE TEMP TABLE demo_route (grp integer, vid integer, naimen smallint, base numeric);
INSERT INTO demo_route VALUES
    (101, 9, 1, 0.85), (101, 1, 1, 1.40), (101, 8, 1, 1.10), (101, 2, 0, 4.60), (101, 6, 0, 1.25),
    (102, 9, 1, 0.85), (102, 1, 1, 1.40), (102, 8, 1, 1.10), (102, 3, 0, 6.80), (102, 5, 0, 9.75), (102, 6, 0, 1.25),
    (103, 1, 1, 1.40), (103, 4, 1, 12.50), (103, 7, 1, 3.20), (103, 2, 0, 4.60), (103, 6, 0, 1.25),
    (104, 9, 1, 0.85), (104, 8, 1, 1.10), (104, 4, 1, 12.50), (104, 3, 0, 6.80), (104, 5, 0, 9.75), (104, 6, 0, 1.25),
    (105, 9, 1, 0.85), (105, 4, 1, 12.50), (105, 7, 1, 3.20), (105, 3, 0, 6.80),
    (106, 1, 1, 1.40), (106, 2, 0, 4.60);

INSERT INTO accounts_dep.oper (vid, naimen, i_id, cena, cena_new)
SELECT r.vid, r.naimen, g.id, 0, 0
  FROM cmn_gds_and_srv.gds_and_srv g
  JOIN demo_route r ON r.grp = g.id_class_item
 WHERE g.id > 10000
 ORDER BY g.id, r.naimen DESC, r.vid;

-- First norm of every operation: the rate is the base rate scaled by the
-- product's size (0.60..1.79); the norm is what earns about 2000 roubles in
-- an eight-hour shift.
INSERT INTO accounts_dep.norm (o_id, norma, prize, price)
SELECT o.id,
       greatest(10, round(2000 / p.price / 10) * 10)::integer,
       0,
       p.price
  FROM accounts_dep.oper o
  JOIN cmn_gds_and_srv.gds_and_srv g ON g.id = o.i_id
  JOIN demo_route r ON r.grp = g.id_class_item AND r.vid = o.vid AND r.naimen = o.naimen
 CROSS JOIN LATERAL (
       SELECT round(r.base * (0.60 + (pg_temp.h('size/' || g.id) % 120) / 100.0), 2) AS price
       ) p
 WHERE o.id >= 10000
 ORDER BY o.id;

-- About a third of the operations also have a norm for a larger batch, with
-- a bonus and a slightly higher rate.
INSERT INTO accounts_dep.norm (o_id, norma, prize, price)
SELECT n.o_id, (n.norma * 1.2)::integer, 10, round((n.price * 1.08)::numeric, 2)
  FROM accounts_dep.norm n
 WHERE n.o_id >= 10000 AND pg_temp.h('norm2/' || n.o_id) % 3 = 0
 ORDER BY n.o_id;

------------------------------------------------------------------------------
-- Working days: every weekday of last month and of this month up to today,
-- and today whatever day it is.
------------------------------------------------------------------------------

CREATE TEMP TABLE demo_day AS
SELECT d::date                                   AS d,
       (d::date - DATE '2000-01-01')             AS n,        -- day number for hashing
       extract(isodow FROM d) >= 6               AS day_off
  FROM generate_series(date_trunc('month', current_date) - interval '1 month',
                       current_date, interval '1 day') AS d
 WHERE extract(isodow FROM d) < 6 OR d::date = current_date;

-- Operations each trade works on (products still in production only), with
-- the operation's rate (its lowest norm) and norm, numbered per trade.
CREATE TEMP TABLE demo_op AS
SELECT t.trade, o.id AS o_id, o.i_id, o.vid, nm.price, nm.norma,
       (row_number() OVER (PARTITION BY t.trade ORDER BY o.id) - 1)::integer AS k,
       count(*) OVER (PARTITION BY t.trade)::integer AS cnt
  FROM (VALUES ('stamp', 9), ('stamp', 1), ('stamp', 8),
               ('weld', 4), ('weld', 7),
               ('paint', 2), ('paint', 3),
               ('assembly', 5), ('assembly', 6)) AS t(trade, vid)
  JOIN accounts_dep.oper o ON o.vid = t.vid
  JOIN cmn_gds_and_srv.gds_and_srv g ON g.id = o.i_id
  JOIN cmn_classifier.item i ON i.id = g.id_class_item AND i.b_excluded = 0
 CROSS JOIN LATERAL (SELECT min(price) AS price, min(norma) AS norma
                       FROM accounts_dep.norm WHERE o_id = o.id) nm;

------------------------------------------------------------------------------
-- Piece work
------------------------------------------------------------------------------

-- A worker is away on about one day in twelve (never today). On a day at
-- work he does one job of eight hours (now and then a long day of ten to
-- twelve) or two jobs sharing eight hours, and after an ordinary day now and
-- then one to four hours of overtime (shift 4); a few workers always stay on
-- overtime today.
CREATE TEMP TABLE demo_job AS
WITH present AS (
    SELECT w.id AS w_id, w.trade, w.shift, d.d, d.n, d.day_off,
           pg_temp.h('day/' || w.id || '/' || d.n) AS r
      FROM demo_worker w
     CROSS JOIN demo_day d
     WHERE w.trade IN ('stamp', 'weld', 'paint', 'assembly')
), at_work AS (
    SELECT * FROM present WHERE r % 100 >= 8 OR d = current_date
), slot AS (
    SELECT a.*, a.shift AS smena, 1 AS slot,
           CASE WHEN (a.r / 100) % 100 < 55 THEN 4 + (a.r / 10000) % 3
                WHEN (a.r / 10000000) % 100 < 6 THEN 10 + (a.r / 1000) % 3
                ELSE 8 END AS hours
      FROM at_work a
    UNION ALL
    SELECT a.*, a.shift, 2, 8 - (4 + (a.r / 10000) % 3)
      FROM at_work a
     WHERE (a.r / 100) % 100 < 55
    UNION ALL
    SELECT a.*, 4, 3, 1 + (a.r / 1000000) % 4
      FROM at_work a
     WHERE ((a.r / 100000) % 100 < 7 OR (a.d = current_date AND a.w_id % 6 = 1))
       AND NOT ((a.r / 100) % 100 >= 55 AND (a.r / 10000000) % 100 < 6)
)
SELECT s.w_id, s.trade, s.d, s.n, s.day_off, s.smena, s.slot, s.hours,
       pg_temp.h('job/' || s.w_id || '/' || s.n || '/' || s.slot) AS rr,
       -- the first job is drawn freely, the second is always another one
       CASE WHEN s.slot = 2
            THEN ((pg_temp.h('job/' || s.w_id || '/' || s.n || '/1') % c.cnt)
                  + 1 + pg_temp.h('job/' || s.w_id || '/' || s.n || '/2') % (c.cnt - 1)) % c.cnt
            ELSE pg_temp.h('job/' || s.w_id || '/' || s.n || '/' || s.slot) % c.cnt
       END AS k
  FROM slot s
  JOIN (SELECT DISTINCT trade, cnt FROM demo_op) c ON c.trade = s.trade;

-- Rates: shift 3 pays 1.2 times, overtime 1.5 times, a day off twice.
-- Painting carries a colour: 1 is primer, the rest are RAL numbers.
-- Records of the last three days mostly wait for the warehouse ('no');
-- older ones are mostly accepted ('ok', a few 'да').
INSERT INTO accounts_dep.smena
       (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod, ok,
        prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use)
SELECT j.w_id, o.i_id, o.o_id,
       round((o.price
              * CASE j.smena WHEN 3 THEN 1.2 WHEN 4 THEN 1.5 ELSE 1 END
              * CASE WHEN j.day_off THEN 2 ELSE 1 END)::numeric, 2),
       q.kol_vo,
       CASE WHEN (j.rr / 100) % 100 < 15 THEN least(q.kol_vo, 1 + (j.rr / 10000) % 3) ELSE 0 END,
       j.d,
       j.smena,
       CASE WHEN o.vid IN (2, 3)
            THEN (ARRAY[1, 7035, 9003, 3020, 5005, 6029, 8017])[1 + (j.rr / 1000) % 7]
            ELSE 0 END,
       j.hours,
       j.d + interval '16 hours' + ((j.rr / 7) % 150) * interval '1 minute',
       CASE WHEN j.d >= current_date - 3
            THEN CASE WHEN (j.rr / 3) % 100 < 15 THEN 'ok' ELSE 'no' END
            ELSE CASE WHEN (j.rr / 3) % 100 < 5 THEN 'да'
                      WHEN (j.rr / 3) % 100 < 13 THEN 'no'
                      ELSE 'ok' END
       END,
       0, 0, 0, 0, 0, 0
  FROM demo_job j
  JOIN demo_op o ON o.trade = j.trade AND o.k = j.k
 CROSS JOIN LATERAL (
       SELECT greatest(1, round(o.norma * j.hours / 8.0
                                * (0.85 + ((j.rr / 50) % 31) / 100.0)))::integer AS kol_vo
       ) q
 ORDER BY j.d, j.smena, j.w_id, j.slot;

------------------------------------------------------------------------------
-- Shares of assistants, painting operators and crew assistants
------------------------------------------------------------------------------

-- The assembly assistant helps on one assembly record of his shift each
-- day for four to eight hours and is paid 70 % of that record's money per
-- hour (operation 7779, the record's product and colour).
INSERT INTO accounts_dep.smena
       (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod, ok,
        prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use)
SELECT w.id, s.i_id, 7779,
       round(((s.kol_vo - s.brak) * s.cena / s.time * 0.7 * hrs.h)::numeric, 2),
       1, 0, s.data, s.smena, s.color, hrs.h,
       s.data + interval '18 hours',
       CASE WHEN s.data >= current_date - 3 THEN 'no' ELSE 'ok' END,
       0, 0, 0, 0, 0, 0
  FROM demo_worker w
 CROSS JOIN demo_day d
 CROSS JOIN LATERAL (
       SELECT s.*
         FROM accounts_dep.smena s
         JOIN accounts_dep.oper o ON o.id = s.o_id AND o.vid = 5
        WHERE s.data = d.d AND s.smena = w.shift AND s.time > 0
        ORDER BY pg_temp.h('assist/' || s.id), s.id
        LIMIT 1) s
 CROSS JOIN LATERAL (SELECT 4 + pg_temp.h('assist/' || w.id || '/' || d.n) % 5 AS h) hrs
 WHERE w.trade = 'assist'
 ORDER BY d.d;

-- A painting operator's day: eight hours shared over the painting records of
-- his shift at 1.2 times their money per hour (product, operation and colour
-- 7780). A crew assistant's day: eight hours over the welding (crew of the
-- welding shop) or assembly records of his shift at 0.7 times their money
-- per hour (7781).
INSERT INTO accounts_dep.smena
       (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod, ok,
        prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use)
SELECT w.id, t.code, t.code,
       round((sum((s.kol_vo - s.brak) * s.cena)::numeric / sum(s.time) * t.factor * 8), 2),
       1, 0, d.d, w.shift, t.code, 8,
       d.d + interval '18 hours 30 minutes',
       CASE WHEN d.d >= current_date - 3 THEN 'no' ELSE 'ok' END,
       0, 0, 0, 0, 0, 0
  FROM demo_worker w
  JOIN (VALUES ('paintop', 7780, 1.2, ARRAY[2, 3]),
               ('crew',    7781, 0.7, NULL)) AS t(trade, code, factor, vids)
       ON t.trade = w.trade
 CROSS JOIN demo_day d
  JOIN accounts_dep.smena s ON s.data = d.d AND s.smena = w.shift AND s.time > 0
  JOIN accounts_dep.oper o ON o.id = s.o_id
 WHERE o.vid = ANY (coalesce(t.vids, CASE WHEN w.dept = 2 THEN ARRAY[4] ELSE ARRAY[5] END))
 GROUP BY w.id, w.shift, t.code, t.factor, d.d
HAVING sum(s.time) > 0
 ORDER BY d.d, w.id;

------------------------------------------------------------------------------
-- Auxiliary works and average-rate work
------------------------------------------------------------------------------

-- Yard and store hands do auxiliary works (7777) every working day, booked
-- to one or two groups; one of them works nights (price 1.2 times). Now and
-- then a machine stands and a piece worker is paid two to four hours at his
-- average rate (7778). Work on a day off is paid double. Prices are those
-- offered at entry (the norms of 7777 and 7778); the month-end average-rate
-- calculation has not been run, so running it shows its effect.
CREATE TEMP TABLE demo_groups AS
SELECT row_number() OVER (ORDER BY id) - 1 AS k, id
  FROM cmn_classifier.item
 WHERE id_level = 2 AND b_excluded = 0;

INSERT INTO accounts_dep.fatigue
       (id_nom, id_o, id_p, d_date, i_mnth, i_year, i_smena, cnt, price, i_holiday, i_night)
SELECT g.id, a.kind, a.w_id, a.d,
       extract(month FROM a.d)::integer, extract(year FROM a.d)::integer, 1,
       a.hours,
       round((n.price * CASE WHEN a.night = 1 THEN 1.2 ELSE 1 END
                      * CASE WHEN a.day_off THEN 2 ELSE 1 END)::numeric, 4),
       CASE WHEN a.day_off THEN 1 ELSE 0 END,
       a.night
  FROM (
        -- auxiliary hands: one group for eight hours, or two for four each
        SELECT w.id AS w_id, 7777 AS kind, d.d, d.day_off,
               CASE WHEN w.id = 39 THEN 1 ELSE 0 END AS night,
               CASE WHEN pg_temp.h('aux/' || w.id || '/' || d.n) % 100 < 30 THEN 4 ELSE 8 END AS hours,
               pg_temp.h('auxg/' || w.id || '/' || d.n || '/1') AS gr
          FROM demo_worker w CROSS JOIN demo_day d
         WHERE w.trade = 'aux'
        UNION ALL
        SELECT w.id, 7777, d.d, d.day_off,
               CASE WHEN w.id = 39 THEN 1 ELSE 0 END, 4,
               pg_temp.h('auxg/' || w.id || '/' || d.n || '/2')
          FROM demo_worker w CROSS JOIN demo_day d
         WHERE w.trade = 'aux' AND pg_temp.h('aux/' || w.id || '/' || d.n) % 100 < 30
        UNION ALL
        -- piece workers idle for a few hours
        SELECT w.id, 7778, d.d, d.day_off, 0,
               2 + pg_temp.h('idle/' || w.id || '/' || d.n) % 3,
               pg_temp.h('idleg/' || w.id || '/' || d.n)
          FROM demo_worker w CROSS JOIN demo_day d
         WHERE w.trade IN ('stamp', 'weld', 'paint', 'assembly')
           AND pg_temp.h('idle/' || w.id || '/' || d.n) % 100 < 4
       ) a
  JOIN demo_groups g ON g.k = a.gr % (SELECT count(*) FROM demo_groups)
  JOIN accounts_dep.norm n ON n.o_id = a.kind AND n.id = a.kind
 ORDER BY a.d, a.w_id, a.kind, g.id;

------------------------------------------------------------------------------
-- Hours grids, as the month rebuilds leave them
------------------------------------------------------------------------------

-- Piece work: one row per worker, shift and month; a day's cell is the
-- hours of all his records of that shift on that day, empty when none.
INSERT INTO accounts_dep.h_tabel
       (w_id, smena, month, year,
        d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15, d16,
        d17, d18, d19, d20, d21, d22, d23, d24, d25, d26, d27, d28, d29, d30, d31)
SELECT s.w_id, s.smena, extract(month FROM s.data)::integer, extract(year FROM s.data)::integer,
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 1),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 2),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 3),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 4),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 5),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 6),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 7),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 8),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 9),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 10),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 11),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 12),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 13),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 14),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 15),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 16),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 17),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 18),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 19),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 20),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 21),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 22),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 23),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 24),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 25),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 26),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 27),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 28),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 29),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 30),
       sum(s.time) FILTER (WHERE extract(day FROM s.data) = 31)
  FROM accounts_dep.smena s
 GROUP BY s.w_id, s.smena, extract(year FROM s.data), extract(month FROM s.data)
 ORDER BY 4, 3, 1, 2;

-- Auxiliary and average-rate work: one row per worker, kind, month, group
-- and day/night, shift left at its default 0.
INSERT INTO accounts_dep.h_tabel
       (w_id, i_type, month, year, id_nom, i_night,
        d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15, d16,
        d17, d18, d19, d20, d21, d22, d23, d24, d25, d26, d27, d28, d29, d30, d31)
SELECT f.id_p::integer, f.id_o::integer, f.i_mnth, f.i_year, f.id_nom, f.i_night,
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 1),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 2),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 3),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 4),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 5),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 6),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 7),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 8),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 9),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 10),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 11),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 12),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 13),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 14),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 15),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 16),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 17),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 18),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 19),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 20),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 21),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 22),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 23),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 24),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 25),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 26),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 27),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 28),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 29),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 30),
       sum(f.cnt) FILTER (WHERE extract(day FROM f.d_date) = 31)
  FROM accounts_dep.fatigue f
 GROUP BY f.id_p, f.id_o, f.i_year, f.i_mnth, f.id_nom, f.i_night
 ORDER BY 4, 3, 1, 2, 5, 6;

------------------------------------------------------------------------------
-- Key generators continue after the sample's own ids
------------------------------------------------------------------------------

-- Only ids inside each generator's own range count: the reserved rows below
-- it must not pull it into the reserved ids.
DO $$
BEGIN
    PERFORM setval(pg_get_serial_sequence('accounts_dep.person', 'id'),
                   (SELECT max(id) FROM accounts_dep.person));
    PERFORM setval('cmn_contractor.person_id_seq',
                   greatest((SELECT max(id) FROM cmn_contractor.person WHERE id >= 100000), 100000));
    PERFORM setval(pg_get_serial_sequence('cmn_classifier.item', 'id'),
                   greatest((SELECT max(id) FROM cmn_classifier.item WHERE id >= 100), 100));
    PERFORM setval('cmn_gds_and_srv.gds_and_srv_id_seq',
                   greatest((SELECT max(id) FROM cmn_gds_and_srv.gds_and_srv WHERE id >= 10000), 10000)::bigint);
END
$$;

COMMIT;
